/*
 * Runs the whole materials export and compares its text and its log. The fixture writes two image
 * files and sets the scene path, and its helpers activate the scene and start a new record before
 * each export, so one test can export several times. The tests cover which materials are written,
 * which shader decides the element, and how textures and nested BSDFs come before the element that
 * refers to them. Others cover the grey fallback, the preview of a single material, and values
 * that are not finite. Longer results are compared with golden files, shorter ones with text in
 * the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "materials/material_export.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
#include "support/files.h"
#include "xsi_application.h"
#include "material_fixture.h"

namespace ostrake::testing {
namespace {

using ObjectId = XSI::host::ObjectId;

class MaterialExportTest : public MaterialTest {
protected:
    // The materials section of an export of its own.
    std::string Export() {
        scene_.Activate();
        // Each export needs a fresh record, or the ids noted by an earlier export in the same test
        // would count as already written and the numbering of inline bases would go on.
        NewRecord();
        return ExportMaterials();
    }
    std::string ExportPreview(const std::string& name) {
        // The mode and the name are set before Export, so they have to survive the new record
        // started there. Neither helper resets the mode, so a later Export in the same test would
        // be a preview too.
        State().previewMode = true;
        Settings().bmatPreview = XSI::CString(name);
        return Export();
    }
    void SetUp() override {
        MaterialTest::SetUp();
        // The content is no image data. These tests look at names and references, not at pixels.
        WriteFile(temp_.Path() / "wood.png", "png");
        WriteFile(temp_.Path() / "tint.png", "png");
        State().sceneFilePath = temp_ / "scene.xml";
    }
};

// What an untouched vel_diffuse shader gives for the material "Red". It cannot be mistaken for the
// grey fallback, which has the value 0.85 and a single tab before its rgb line.
const char* const kRedDiffuse =
    "\n<bsdf type=\"diffuse\" id=\"Red\">\n"
    "\t\t<rgb name=\"reflectance\" value=\"0.5, 0.5, 0.5\"/>\n"
    "</bsdf>\n";

// The first "Red" carries a diffuse shader and the second a plastic one, so the expected text also
// shows that the first material of a name wins. The duplicate is dropped without a message.
TEST_F(MaterialExportTest, OnlyUsedMaterialsAndEachNameOnce) {
    Shader(UsedMaterial("Red"), "Diffuse", "vel_diffuse");
    Shader(scene_.AddMaterial("Unused"), "Plastic", "vel_plastic");
    Shader(UsedMaterial("Red"), "Plastic", "vel_plastic");  // a second library item of that name
    EXPECT_EQ(Export(), kRedDiffuse);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(MaterialExportTest, EmptyOrUnusedLibraryWritesNothing) {
    EXPECT_EQ(Export(), "");  // Scene_Material alone, and nothing uses it
    // The library now holds a supported shader as well, and still nothing is written, because
    // being used is what counts.
    Shader(scene_.AddMaterial("Unused"), "Plastic", "vel_plastic");
    EXPECT_EQ(Export(), "");
}

TEST_F(MaterialExportTest, LastShaderOfAMaterialDecidesItsElement) {
    ObjectId red = UsedMaterial("Red");
    Shader(red, "Plastic", "vel_plastic");
    // Added after the plastic shader, so it replaces it: one element is written, not two.
    Shader(red, "Diffuse", "vel_diffuse");
    EXPECT_EQ(Export(), kRedDiffuse);

    // The unsupported shader is now last and decides, although two supported ones stand before it.
    // The export does not go back to an earlier shader but writes the grey fallback.
    Shader(red, "Phong", "material-phong");
    EXPECT_EQ(Export(),
              "\n<bsdf type=\"diffuse\" id=\"Red\">\n"
              "\t<rgb name=\"reflectance\" value=\"0.85, 0.85, 0.85\"/>\n"
              "</bsdf>\n");
    // The log is not cleared between the two exports, so this list also shows that the first one
    // logged nothing.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Non valid shader for Velorin: [material-phong]. Use the default shader values"});
}

// An unsupported shader (a ProgID without "." among them) gets the grey fallback, and the
// textures connected to it are still written.
TEST_F(MaterialExportTest, UnsupportedShaderGetsTheGreyFallbackAndKeepsItsTextures) {
    ObjectId phong = scene_.AddShader(UsedMaterial("Red"), "Phong", "Softimage.material-phong.1.0");
    ImageAt(phong, "diffuse", "Wood", "wood.png");
    // A ProgID without "." has no second field. The id is therefore empty, and the message below
    // names it as [].
    ObjectId plain = scene_.AddShader(UsedMaterial("Plain"), "Plain", "plainshader");
    NodeAt(plain, "surface", "Nested", "nested");
    EXPECT_TRUE(MatchesGolden(Export(), "material-fallback/materials.xml"));
    // The list is complete and in order: the first material's fallback is reported before its
    // texture, and the second material follows.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Non valid shader for Velorin: [material-phong]. Use the default shader values",
                              "Texture name: txt2d-image-explicit",
                              "Non valid shader for Velorin: []. Use the default shader values",
                          }));
}

// A used material without any shader still writes an element for its users to refer to.
TEST_F(MaterialExportTest, UsedMaterialWithoutShadersGetsTheGreyFallback) {
    UsedMaterial("Bare");
    EXPECT_EQ(Export(),
              "\n<bsdf type=\"diffuse\" id=\"Bare\">\n"
              "\t<rgb name=\"reflectance\" value=\"0.85, 0.85, 0.85\"/>\n"
              "</bsdf>\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Non valid shader for Velorin: []. Use the default shader values"});
}

// A texture's id joins the names of the material and the node, so both images named Wood become
// Red_Wood. The first meeting writes the element and the second only logs that it exists. Two
// elements with one id would make the reference ambiguous.
TEST_F(MaterialExportTest, TextureMetTwiceInAMaterialIsWrittenOnce) {
    ObjectId red = UsedMaterial("Red");
    ImageAt(Shader(red, "Plastic", "vel_plastic"), "diffuseReflectance", "Wood", "wood.png");
    ImageAt(Shader(red, "Diffuse", "vel_diffuse"), "reflectance", "Wood", "wood.png");
    const std::string text = Export();
    EXPECT_EQ(text,
              "\n<texture type=\"bitmap\" id=\"Red_Wood\">\n"
              "    <string name=\"filename\" value=\"wood.png\"/>\n"
              "</texture>\n"
              "\n<bsdf type=\"diffuse\" id=\"Red\">\n"
              "\t\t<ref name=\"reflectance\" id=\"Red_Wood\"/>\n"
              "</bsdf>\n");
    // Counted instead of merely looked for: two meetings must give exactly one such message.
    EXPECT_EQ(CountLogged("Texture [ Red_Wood ] is already created", XSI::siInfoMsg), 1);
}

// The material's name is part of the id, so Oak_Wood and Pine_Wood are two elements even though
// they read the same image file.
TEST_F(MaterialExportTest, MaterialsSharingATextureWriteItUnderTheirOwnIds) {
    for (const char* name : {"Oak", "Pine"}) {
        ImageAt(Shader(UsedMaterial(name), "Diffuse", "vel_diffuse"), "reflectance", "Wood", "wood.png");
    }
    EXPECT_TRUE(MatchesGolden(Export(), "material-shared-texture/materials.xml"));
    EXPECT_FALSE(Logged("Texture [ Oak_Wood ] is already created"));
}

// A texture node that is no image texture writes no element: its port keeps the colour.
TEST_F(MaterialExportTest, NonImageTextureLeavesItsPortWithTheColour) {
    ObjectId plastic = Shader(UsedMaterial("Red"), "Plastic", "vel_plastic");
    // A colour set on purpose, so the expected line shows that the port's own value is written and
    // not a default.
    scene_.SetColorParameter(plastic, "diffuseReflectance", 0.7f, 0.1f, 0.1f);
    NodeAt(plastic, "diffuseReflectance", "Noise", "Softimage.txt3d-noise.1.0", true);
    const std::string text = Export();
    // No texture element may appear in the text, and the port must not refer to one either, which
    // the next check covers by asking for the colour.
    EXPECT_EQ(text.find("<texture"), std::string::npos) << text;
    EXPECT_NE(text.find("\t<rgb name=\"diffuseReflectance\" value=\"0.7, 0.1, 0.1\"/>\n"), std::string::npos) << text;
    EXPECT_TRUE(Logged("Material Red: texture node Noise writes no texture; the port diffuseReflectance takes its colour",
                       XSI::siWarningMsg));
}

// The nested diffuse and the textures stand before the coating that refers to them.
TEST_F(MaterialExportTest, CoatingOverADiffuseBase) {
    ObjectId coating = Shader(UsedMaterial("Lacquer"), "Coat", "vel_coating");
    ObjectId base = NodeAt(coating, "matbase", "Base", "Velorin.vel_diffuse.1.0");
    ImageAt(base, "reflectance", "Wood", "wood.png");
    ImageAt(coating, "sigmaA", "Tint", "tint.png");
    // Two levels below the coating: Other hangs on Base, which hangs on the coating. Textures are
    // accepted at that depth, but a further BSDF is reported and skipped.
    NodeAt(base, "transmittance", "Other", "Velorin.vel_plastic.1.0");  // not walked: one level only
    EXPECT_TRUE(MatchesGolden(Export(), "material-coating-base/materials.xml"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Node connect is not texture type",
                                                    "Material Lacquer: node Other below Base is not a texture; it is left out",
                                                    "Texture name: txt2d-image-explicit"}));
    // The list above compares texts of any severity, so this line adds that the message is a
    // warning.
    EXPECT_TRUE(Logged("Material Lacquer: node Other below Base is not a texture; it is left out", XSI::siWarningMsg));
}

// A base shader that writes no element gives the inline base, so no reference dangles.
TEST_F(MaterialExportTest, CoatingOverAShaderWithoutNestedElementTakesTheInlineBase) {
    // The dielectric has a writer for a material of its own but gives no element as a nested base.
    // "Odd" in the next line fails for another reason, as its ProgID has no second field. Both
    // have to end in the inline base.
    NodeAt(Shader(UsedMaterial("Lacquer"), "Coat", "vel_coating"), "matbase", "Glass", "Velorin.vel_dielectric.1.0");
    NodeAt(Shader(UsedMaterial("Varnish"), "Coat", "vel_coating"), "matbase", "Odd", "odd");  // no shader id
    EXPECT_TRUE(MatchesGolden(Export(), "material-coating-inline/materials.xml"));
    EXPECT_EQ(Messages(XSI::siWarningMsg),
              (std::vector<std::string>{
                  "Material Lacquer: base node Glass writes no element; the coating takes the inline diffuse base",
                  "Material Varnish: base node Odd writes no element; the coating takes the inline diffuse base"}));
}

// Every nested BSDF of one shader is written, so the base reference names one that exists.
TEST_F(MaterialExportTest, EveryNestedBsdfOfAShaderIsWritten) {
    ObjectId coating = Shader(UsedMaterial("Lacquer"), "Coat", "vel_coating");
    NodeAt(coating, "matbase", "Base", "Velorin.vel_diffuse.1.0");
    // Sits on a port other than the base, and comes after it. It must be written without taking
    // the place of the base in the reference.
    NodeAt(coating, "sigmaA", "Tinted", "Velorin.vel_plastic.1.0");
    const std::string text = Export();
    const size_t base = text.find("<bsdf type=\"diffuse\" id=\"Lacquer_Base\">");
    const size_t tinted = text.find("<bsdf type=\"plastic\" id=\"Lacquer_Tinted\">");
    const size_t reference = text.find("<ref name=\"bsdf\" id=\"Lacquer_Base\"/>");
    // The only position that needs its own check. A missing base or tinted element gives npos, the
    // largest size_t, which fails one of the comparisons below. A missing reference would let the
    // last comparison pass.
    ASSERT_NE(reference, std::string::npos) << text;
    EXPECT_LT(base, tinted) << text;
    EXPECT_LT(tinted, reference) << text;
}

TEST_F(MaterialExportTest, InlineBasesAreUniqueInTheFileAndCountAgainEachExport) {
    // None of the three has a base connected, so each needs an inline one, and three equal ids in
    // one file would clash. The first keeps the plain name and the following ones get _2 and _3.
    for (const char* name : {"Lacquer", "Varnish", "Enamel"}) Shader(UsedMaterial(name), "Coat", "vel_coating");
    const std::string first = Export();
    // The closing quote belongs to the search text. Without it "defaultMat" would also be found
    // inside "defaultMat_2".
    for (const char* id : {"\"defaultMat\"", "\"defaultMat_2\"", "\"defaultMat_3\""}) {
        EXPECT_NE(first.find(std::string("<bsdf type=\"diffuse\" id=") + id), std::string::npos) << id;
    }
    // Identical text means that the numbering started again at the plain name and did not go on
    // with _4.
    EXPECT_EQ(Export(), first);
}

TEST_F(MaterialExportTest, DebugMessagesOnlyWithLoglevel) {
    ObjectId coating = Shader(UsedMaterial("Lacquer"), "Coat", "vel_coating");
    NodeAt(coating, "matbase", "Base", "Velorin.vel_diffuse.1.0");
    Settings().loglevel = true;
    // The text is dropped on purpose, since this test is about the log alone.
    Export();
    EXPECT_TRUE(Logged("Name of shader: Coat", XSI::siInfoMsg));
    EXPECT_TRUE(Logged("Shader ID: vel_coating", XSI::siInfoMsg));
    EXPECT_TRUE(Logged("Shader ID: vel_diffuse", XSI::siInfoMsg));
    // Debug messages are on, yet the preview's message must stay away from an ordinary export.
    EXPECT_FALSE(Logged("[DEBUG]: Process data for Material Preview"));
    // Clears the messages of the ordinary export, so the next check can only be met by the
    // preview.
    XSI::host::ClearLog();
    ExportPreview("Lacquer");
    EXPECT_TRUE(Logged("[DEBUG]: Process data for Material Preview", XSI::siInfoMsg));
}

// Preview: the named material alone, its element under "Preview", its nested and texture
// elements keeping the material's own name.
TEST_F(MaterialExportTest, PreviewWritesTheNamedMaterialAsPreview) {
    Shader(UsedMaterial("Other"), "Plastic", "vel_plastic");
    ObjectId coating = Shader(UsedMaterial("Lacquer"), "Coat", "vel_coating");
    ObjectId base = NodeAt(coating, "matbase", "Base", "Velorin.vel_plastic.1.0");
    ImageAt(base, "diffuseReflectance", "Wood", "wood.png");
    // One used material stands before the named one and one after it, so the preview has to skip
    // the first and also stop short of the last.
    Shader(UsedMaterial("Later"), "Diffuse", "vel_diffuse");
    EXPECT_TRUE(MatchesGolden(ExportPreview("Lacquer"), "material-preview/preview.xml"));
}

TEST_F(MaterialExportTest, PreviewOfNoUsedMaterialOfThatNameIsEmpty) {
    Shader(UsedMaterial("Lacquer"), "Coat", "vel_coating");
    Shader(scene_.AddMaterial("Unused"), "Plastic", "vel_plastic");
    // The material exists in the library, but a preview is held to the same rule as a full export
    // and passes over materials that nothing uses.
    EXPECT_EQ(ExportPreview("Unused"), "");
    EXPECT_EQ(ExportPreview("lacquer"), "");  // names compare exactly
    EXPECT_EQ(ExportPreview(""), "");
}

// A material whose shaders give a number that is not finite is written as the plain grey
// diffuse, so that its users' references still resolve; its textures and nested elements go.
TEST_F(MaterialExportTest, MaterialWithANumberThatIsNotFiniteIsWrittenAsTheGreyDiffuse) {
    // The four bad materials differ in where the value sits: in a colour, in a number, in a
    // reflectance that is not a number at all, and in a parameter of a nested shader.
    const double inf = std::numeric_limits<double>::infinity();
    Shader(UsedMaterial("Good"), "Diffuse", "vel_diffuse");
    scene_.SetColorParameter(Shader(UsedMaterial("Colour"), "Diffuse", "vel_diffuse"), "reflectance",
                             std::numeric_limits<float>::infinity(), 0, 0);
    scene_.SetParameter(Shader(UsedMaterial("Number"), "Glass", "vel_dielectric"), "intIOR", inf);
    scene_.SetParameter(Shader(UsedMaterial("Spectrum"), "Glass", "vel_dielectric"), "specular_reflect", std::nan(""));
    ObjectId base = NodeAt(Shader(UsedMaterial("Nested"), "Coat", "vel_coating"), "matbase", "Base", "Velorin.vel_diffuse.1.0");
    ImageAt(base, "reflectance", "Wood", "wood.png");
    // Makes the base the rough variant, the one that goes with the alpha set next, so that the
    // infinite value belongs to the nested element.
    scene_.SetParameter(base, "rough", true);
    scene_.SetParameter(base, "alpha", inf);

    std::string expected = kRedDiffuse;
    // Turns the expected text for "Red" into that of the healthy material. The search is
    // case-sensitive, so its first match is the id and not part of "reflectance".
    expected.replace(expected.find("Red"), 3, "Good");
    std::vector<std::string> errors;
    // The names stand in the order in which the materials were added, which the elements and the
    // errors both have to follow.
    for (const char* name : {"Colour", "Number", "Spectrum", "Nested"}) {
        expected += std::string("\n<bsdf type=\"diffuse\" id=\"") + name + "\">\n"
                    "\t<rgb name=\"reflectance\" value=\"0.85, 0.85, 0.85\"/>\n"
                    "</bsdf>\n";
        errors.push_back(std::string("Material ") + name +
                         " is written as the plain grey diffuse: a value of its transformation, geometry or parameters "
                         "is not finite");
    }
    // The comparison covers the whole text, so it also shows that neither the nested base nor the
    // Wood texture of "Nested" was left behind.
    EXPECT_EQ(Export(), expected);
    EXPECT_EQ(Messages(XSI::siErrorMsg), errors);
}

}  // namespace
}  // namespace ostrake::testing
