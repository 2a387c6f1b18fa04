/*
 * Checks the text that the material writers return for one parameter, port, texture or surface at
 * a time, without running an export. The fixture makes a material and starts the shared material
 * state for it by hand; a test then hangs shaders below that material, calls a writer and compares
 * the returned string. Messages in the host log are part of the result, since the fallbacks are
 * announced there, so tests with several cases clear the log before each call. The plugin's State,
 * Settings and MaterialState are shared by the writers, so a test sets their fields before the
 * call that depends on them.
 */
#include <gtest/gtest.h>

#include "materials/bitmap_texture.h"
#include "materials/bsdf_dispatch.h"
#include "materials/bsdf_writers.h"
#include "materials/shader_parameters.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
#include "support/files.h"
#include "xsi_application.h"
#include "material_fixture.h"

namespace ostrake::testing {
namespace {

using ObjectId = XSI::host::ObjectId;

class ShaderParametersTest : public MaterialTest {
protected:
    // The base must be set up first, and the material must exist before BeginMaterial, which
    // resets the material state and then makes this material the current one. No mesh uses the
    // material here; the writers are called directly, so no user is needed.
    void SetUp() override {
        MaterialTest::SetUp();
        material_ = scene_.AddMaterial("Mat");
        BeginMaterial(material_);
    }
    ObjectId material_ = XSI::host::kNoObject;
};

// The name from PortSourceName is what ConnectedTexture and ConnectedNode take to find the node,
// so the two halves of this test belong together. A name comes back even when nothing is
// connected, so it alone does not prove that there is a connection.
TEST_F(ShaderParametersTest, PortSourcesAndConnectedNodes) {
    ObjectId plastic = Shader(material_, "Plastic", "vel_plastic");
    ImageAt(plastic, "diffuseReflectance", "Wood", "wood.png");
    ObjectId base = NodeAt(plastic, "specularReflectance", "Base", "Velorin.vel_diffuse.1.0");
    // A plain number, unlike a colour, has no parameters below it, so this port falls back to its
    // own name.
    scene_.SetParameter(plastic, "bare", XSI::CValue(1.0));
    const XSI::Shader shader = ShaderOf(plastic);

    EXPECT_EQ(PortSourceName(shader, "diffuseReflectance"), "Wood");
    EXPECT_EQ(PortSourceName(shader, "specularReflectance"), "Base");
    EXPECT_EQ(PortSourceName(ShaderOf(base), "reflectance"), "alpha");  // a colour port, nothing connected
    EXPECT_EQ(PortSourceName(shader, "bare"), "bare");                  // nothing below the parameter
    EXPECT_EQ(PortSourceName(shader, "missing"), "missing");

    // ConnectedTexture accepts texture nodes alone: Base is connected, yet the result has an empty
    // name, while ConnectedNode finds it. The "alpha" that an unconnected colour port yields leads
    // to an invalid node, which is how a caller can tell that the port is free.
    EXPECT_EQ(ConnectedTexture(shader, "Wood").GetName().Str(), "Wood");
    EXPECT_EQ(ConnectedTexture(shader, "Base").GetName().Str(), "");  // a BSDF shader is no texture
    EXPECT_EQ(ConnectedNode(shader, "Base").GetName().Str(), "Base");
    EXPECT_FALSE(ConnectedNode(shader, "alpha").IsValid());
}

TEST_F(ShaderParametersTest, ColourLineIsTheColourOrAReferenceToTheImageAtThePort) {
    ObjectId plastic = Shader(material_, "Plastic", "vel_plastic");
    // The fourth channel, 0.5, must not reach the file: the line holds just "0.1, 0.25, 1".
    scene_.SetColorParameter(plastic, "specularReflectance", 0.1f, 0.25f, 1, 0.5f);
    ImageAt(plastic, "diffuseReflectance", "Wood", "wood.png");
    const XSI::Shader shader = ShaderOf(plastic);
    EXPECT_EQ(WriteColorOrTexture(shader, "specularReflectance", "specularReflectance"),
              "\t<rgb name=\"specularReflectance\" value=\"0.1, 0.25, 1\"/>\n");
    EXPECT_EQ(WriteColorOrTexture(shader, "diffuseReflectance", "diffuseReflectance"),
              "\t<ref name=\"diffuseReflectance\" id=\"Mat_Wood\"/>\n");
    // This has to come before loglevel is switched on, as the log is not cleared in between and
    // the exact list below would not show which call wrote a message.
    EXPECT_TRUE(Messages().empty());  // debug messages only with loglevel

    Settings().loglevel = true;
    WriteColorOrTexture(shader, "diffuseReflectance", "diffuseReflectance");
    EXPECT_EQ(Messages(XSI::siInfoMsg),
              (std::vector<std::string>{"Texture: diffuseReflectance in node color: diffuseReflectance",
                                        "Connect node [ Wood ] in the port [ diffuseReflectance ]"}));
}

// A texture node that writes no element leaves its port with the colour; a colour parameter
// that the shader lacks is black. Each with a warning.
TEST_F(ShaderParametersTest, ColourLineFallsBackWithAWarning) {
    // The colour set here must survive the connection made below, because the noise node writes no
    // element that a reference could name.
    ObjectId diffuse = Shader(material_, "Diffuse", "vel_diffuse");
    scene_.SetColorParameter(diffuse, "reflectance", 0.2f, 0.4f, 0.6f);
    NodeAt(diffuse, "reflectance", "Noise", "Softimage.txt3d-noise.1.0", true);
    // The id is given in full because the Shader helper would put the "Velorin." prefix before it.
    ObjectId custom = scene_.AddShader(material_, "Custom", "Vendor.custom.1.0");
    // The order of the two calls matters: the diffuse colour 0.2, 0.4, 0.6 is read first, so
    // channels left over from it would show up in the black of the second line.
    EXPECT_EQ(WriteColorOrTexture(ShaderOf(diffuse), "reflectance", "reflectance"),
              "\t<rgb name=\"reflectance\" value=\"0.2, 0.4, 0.6\"/>\n");
    // The black does not take the channels of the colour read before it.
    EXPECT_EQ(WriteColorOrTexture(ShaderOf(custom), "tint", "tint"), "\t<rgb name=\"tint\" value=\"0, 0, 0\"/>\n");
    EXPECT_EQ(Messages(XSI::siWarningMsg),
              (std::vector<std::string>{
                  "Material Mat: texture node Noise writes no texture; the port reflectance takes its colour",
                  "Shader Custom has no colour parameter tint; \"0, 0, 0\" is written"}));
}

TEST_F(ShaderParametersTest, FloatAndBooleanLines) {
    ObjectId plastic = Shader(material_, "Plastic", "vel_plastic");
    scene_.SetParameter(plastic, "nonlinear", true);
    const XSI::Shader shader = ShaderOf(plastic);
    // The first name goes into the element and the second is the parameter that is read. Neither
    // intIOR nor rough is set in this test, so 1.49 and false are the values that the shader
    // starts with.
    EXPECT_EQ(WriteFloatProperty(shader, "ior", "intIOR"), "\t<float name=\"ior\" value=\"1.49\"/>\n");
    EXPECT_EQ(WriteBooleanProperty(shader, "nonlinear"), "\t<boolean name=\"nonlinear\" value=\"true\"/>\n");
    EXPECT_EQ(WriteBooleanProperty(shader, "rough"), "\t<boolean name=\"rough\" value=\"false\"/>\n");
}

// During an animation export every parameter is read at the frame being exported.
TEST_F(ShaderParametersTest, ParametersAreReadAtTheExportTime) {
    ObjectId dielectric = Shader(material_, "Glass", "vel_dielectric");
    // Between the keys the value is interpolated linearly: frame 6 is halfway from 1 to 11, so 1.3
    // + 0.2 * 5 / 10 gives 1.4.
    scene_.SetAnimatedParameter(dielectric, "intIOR", {{1, 1.3}, {11, 1.5}});
    scene_.Activate();
    State().exportTime = 6;
    EXPECT_EQ(WriteFloatProperty(ShaderOf(dielectric), "intIOR", "intIOR"), "\t<float name=\"intIOR\" value=\"1.4\"/>\n");
    State().exportTime = XSI::kCurrentTimeMarker;  // the play control's current frame, 1
    EXPECT_EQ(WriteFloatProperty(ShaderOf(dielectric), "intIOR", "intIOR"), "\t<float name=\"intIOR\" value=\"1.3\"/>\n");
}

TEST_F(ShaderParametersTest, BitmapTextureIsWrittenOncePerIdWithItsPathExactly) {
    ObjectId plastic = Shader(material_, "Plastic", "vel_plastic");
    // The file really exists and its name holds a space, an ampersand, an apostrophe and angle
    // brackets, so the escaping is tested without a missing file warning in the log.
    WriteFile(temp_.Path() / "maps/oak & pine's <grain>.png", "png");
    State().sceneFilePath = temp_ / "scene.xml";
    ObjectId wood = ImageAt(plastic, "diffuseReflectance", "Wood", "maps/oak & pine's <grain>.png");
    const XSI::Material material(scene_.Ref(material_));
    EXPECT_TRUE(MatchesGolden(WriteBitmapTexture(material, XSI::Texture(scene_.Ref(wood))), "material-texture/bitmap.xml"));
    // The id Mat_Wood was recorded by the first call, so the second returns an empty string.
    // Without this, two ports that share an image would put two elements of one id into the file.
    EXPECT_EQ(WriteBitmapTexture(material, XSI::Texture(scene_.Ref(wood))), "");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Texture [ Mat_Wood ] is already created"});

    // Another texture node writes no element; its id is still taken.
    ObjectId noise = NodeAt(plastic, "specularReflectance", "Noise", "Softimage.txt3d-noise.1.0", true);
    EXPECT_EQ(WriteBitmapTexture(material, XSI::Texture(scene_.Ref(noise))), "");
    EXPECT_TRUE(MaterialState().writtenTextures.contains("Mat_Noise"));
}

// A file that the scene names but that does not exist is still written, with a warning; a
// relative path is taken from the scene file's folder.
TEST_F(ShaderParametersTest, MissingImageAndSpectrumFilesAreWrittenWithAWarning) {
    // Only these two files are made; the other paths below lead to nothing, to a folder or are
    // empty.
    WriteFile(temp_.Path() / "textures/wood.png", "png");
    WriteFile(temp_.Path() / "Cu.eta.spd", "400 0.2\n");
    State().sceneFilePath = temp_ / "scene.xml";
    struct Case {
        std::string path;
        bool exists;
    };
    // The path is written just as the scene gives it, relative or absolute; whether the file
    // exists decides the warning alone.
    const Case cases[] = {
        {"textures/wood.png", true},
        {temp_ / "textures/wood.png", true},
        {"textures/none.png", false},
        {temp_ / "none.png", false},
        {"textures", false},  // a folder is no image
        {"", false},
    };
    for (const Case& c : cases) {
        // The position in the table makes the texture names T0 to T5. With one shared name, each
        // texture after the first would count as already written and return an empty string.
        ObjectId plastic = Shader(material_, "Plastic", "vel_plastic");
        ObjectId texture = ImageAt(plastic, "diffuseReflectance", "T" + std::to_string(&c - cases), c.path);
        XSI::host::ClearLog();
        const std::string element = WriteBitmapTexture(XSI::Material(scene_.Ref(material_)), XSI::Texture(scene_.Ref(texture)));
        EXPECT_NE(element.find("value=\"" + c.path + "\""), std::string::npos) << element;
        EXPECT_EQ(Messages(XSI::siWarningMsg),
                  c.exists ? std::vector<std::string>{} : std::vector<std::string>{"File not found: " + c.path});
    }

    ObjectId conductor = Shader(material_, "Copper", "vel_conductor");
    // The eta file exists beside the scene file and the k file does not, so exactly one warning is
    // due. The backslash in the k path must reach the element unchanged.
    scene_.SetParameter(conductor, "eta_file", XSI::CString("Cu.eta.spd"));
    scene_.SetParameter(conductor, "k_file", XSI::CString("spectra\\Cu.k.spd"));
    XSI::host::ClearLog();
    const std::string element = WriteConductorBsdf("Copper", ShaderOf(conductor));
    EXPECT_NE(element.find("<spectrum name=\"k\" filename=\"spectra\\Cu.k.spd\"/>"), std::string::npos) << element;
    EXPECT_EQ(Messages(XSI::siWarningMsg), std::vector<std::string>{"File not found: spectra\\Cu.k.spd"});
}

// An index outside its table, or one the renderer refuses there, writes the table's first entry
// and says so.
TEST_F(ShaderParametersTest, IndexOutsideItsTableWritesTheFirstEntry) {
    // One writer call: the parameter is set to the index, then the line must occur in the returned
    // element and the warning must be the sole one logged.
    struct Case {
        const char* shaderId;
        BsdfWriter writer;
        const char* parameter;
        int index;
        const char* line;
        const char* warning;
    };
    // The distribution table runs from 0 to 3 and the preset table from 0 to 9, so 4, 10 and -1
    // lie just outside. Index 3 is inside its table but still falls back for plastic and coating.
    // The dielectric row looks for its alpha line rather than for the distribution's name.
    const Case cases[] = {
        {"vel_plastic", WritePlasticBsdf, "distrib", 4, "\t<string name=\"distribution\" value=\"beckmann\"/>\n",
         "Shader S: distrib 4 is outside 0 to 3; \"beckmann\" is written instead"},
        {"vel_coating", WriteCoatingBsdf, "distrib", -1, "\t<string name=\"distribution\" value=\"beckmann\"/>\n",
         "Shader S: distrib -1 is outside 0 to 3; \"beckmann\" is written instead"},
        {"vel_dielectric", WriteDielectricBsdf, "distrib", 7, "\t<float name=\"alpha\" value=\"0.1\"/>\n",
         "Shader S: distrib 7 is outside 0 to 3; \"beckmann\" is written instead"},
        {"vel_conductor", WriteConductorBsdf, "materialPresets", 10, "\t<string name=\"material\" value=\"a-C\"/>\n",
         "Shader S: materialPresets 10 is outside 0 to 9; \"a-C\" is written instead"},
        {"vel_conductor", WriteConductorBsdf, "materialPresets", -2, "\t<string name=\"material\" value=\"a-C\"/>\n",
         "Shader S: materialPresets -2 is outside 0 to 9; \"a-C\" is written instead"},
        // The renderer's rough plastic and coating refuse the anisotropic distribution.
        {"vel_plastic", WritePlasticBsdf, "distrib", 3, "\t<string name=\"distribution\" value=\"beckmann\"/>\n",
         "Shader S: distrib \"as\" is anisotropic, which only the dielectric takes; \"beckmann\" is written instead"},
        {"vel_coating", WriteCoatingBsdf, "distrib", 3, "\t<string name=\"distribution\" value=\"beckmann\"/>\n",
         "Shader S: distrib \"as\" is anisotropic, which only the dielectric takes; \"beckmann\" is written instead"},
    };
    for (const Case& c : cases) {
        ObjectId shader = Shader(material_, "S", c.shaderId);
        // A smooth plastic writes no distribution, so the rows about distrib need the rough
        // surface. It is set for the preset rows as well, where the material line is expected all
        // the same.
        scene_.SetParameter(shader, "rough", true);
        scene_.SetParameter(shader, c.parameter, c.index);
        XSI::host::ClearLog();
        const std::string element = c.writer("M", ShaderOf(shader));
        EXPECT_NE(element.find(c.line), std::string::npos) << element;
        EXPECT_EQ(Messages(XSI::siWarningMsg), std::vector<std::string>{c.warning});
    }
}

}  // namespace
}  // namespace ostrake::testing
