// What a material's element carries around or within its surface: the mask of a cut-out surface,
// the two-sided element, the rough conductor, a texture scaled by its factor and the vertex
// colours at a colour port.
#include <gtest/gtest.h>

#include <functional>

#include "materials/material_export.h"
#include "plugin/state/run_state.h"
#include "support/files.h"
#include "material_fixture.h"

namespace ostrake::testing {
namespace {

using ObjectId = XSI::host::ObjectId;

// Runs the whole materials export and compares its text, so the order of the elements, their ids
// and their indentation are all under test.
class SurfaceLayersTest : public MaterialTest {
protected:
    // The scene is made active and a new record started before each export, since a test may
    // change the scene and export it again.
    std::string Export() {
        scene_.Activate();
        NewRecord();
        return ExportMaterials();
    }
    // The image is created so that Leaf() names a file that exists, and the scene file's path is
    // set before an export can need its folder. The base comes first because it prepares the
    // temporary folder.
    void SetUp() override {
        MaterialTest::SetUp();
        WriteFile(temp_.Path() / "leaf.png", "png");
        State().sceneFilePath = temp_ / "scene.xml";
    }
    std::string Leaf() const { return temp_ / "leaf.png"; }
};

// One row of the table: how to prepare a material and its shader, and the complete text that the
// export must then give, not just a part of it. The shader id is the short form, which the Shader
// helper completes.
struct LayerCase {
    const char* label;
    const char* shaderId;
    // Sets the material (first) and its shader (second) up.
    std::function<void(XSI::host::SceneBuilder&, ObjectId, ObjectId)> setUp;
    const char* element;
};

// The outermost element takes the material's own id, since that is the name by which shapes refer
// to it; the elements inside get "_twosided" and "_surface" added. Each layer also indents the
// surface by one more tab: the diffuse colour line has two tabs alone and three inside a two-sided
// element.
const LayerCase kLayerCases[] = {
    {"neither layer", "vel_diffuse", [](auto&, ObjectId, ObjectId) {},
     "\n<bsdf type=\"diffuse\" id=\"Leaf\">\n"
     "\t\t<rgb name=\"reflectance\" value=\"0.5, 0.5, 0.5\"/>\n"
     "</bsdf>\n"},
    {"two-sided", "vel_diffuse", [](auto& scene, ObjectId material, ObjectId) { scene.SetParameter(material, "two_sided", true); },
     "\n<bsdf type=\"twosided\" id=\"Leaf\">\n"
     "\t<bsdf type=\"diffuse\" id=\"Leaf_surface\">\n"
     "\t\t\t<rgb name=\"reflectance\" value=\"0.5, 0.5, 0.5\"/>\n"
     "\t</bsdf>\n"
     "</bsdf>\n"},
    {"cut out by a constant", "vel_plastic", [](auto& scene, ObjectId, ObjectId shader) { scene.SetParameter(shader, "opacity", 0.25); },
     "\n<bsdf type=\"mask\" id=\"Leaf\">\n"
     "\t<float name=\"opacity\" value=\"0.25\"/>\n"
     "\t<bsdf type=\"plastic\" id=\"Leaf_surface\">\n"
     "\t\t<rgb name=\"specularReflectance\" value=\"1, 1, 1\"/>\n"
     "\t\t<rgb name=\"diffuseReflectance\" value=\"0.5, 0.5, 0.5\"/>\n"
     "\t\t<boolean name=\"nonlinear\" value=\"false\"/>\n"
     "\t\t<float name=\"intIOR\" value=\"1.49\"/>\n"
     "\t\t<float name=\"extIOR\" value=\"1.000277\"/>\n"
     "\t</bsdf>\n"
     "</bsdf>\n"},
    {"both, the mask outside", "vel_conductor",
     [](auto& scene, ObjectId material, ObjectId shader) {
         scene.SetParameter(material, "two_sided", true);
         scene.SetParameter(shader, "opacity", 0.5);
         // The rough flag turns the type into roughconductor and brings in the distribution and
         // alpha lines; distrib 1 is written as "ggx". No preset is set, so "Cu" is the one the
         // shader starts with.
         scene.SetParameter(shader, "rough", true);
         scene.SetParameter(shader, "distrib", 1);
         scene.SetParameter(shader, "alpha", 0.25);
     },
     "\n<bsdf type=\"mask\" id=\"Leaf\">\n"
     "\t<float name=\"opacity\" value=\"0.5\"/>\n"
     "\t<bsdf type=\"twosided\" id=\"Leaf_twosided\">\n"
     "\t\t<bsdf type=\"roughconductor\" id=\"Leaf_surface\">\n"
     "\t\t\t<string name=\"material\" value=\"Cu\"/>\n"
     "\t\t\t<rgb name=\"specularReflectance\" value=\"1, 1, 1\"/>\n"
     "\t\t\t<string name=\"distribution\" value=\"ggx\"/>\n"
     "\t\t\t<float name=\"alpha\" value=\"0.25\"/>\n"
     "\t\t</bsdf>\n"
     "\t</bsdf>\n"
     "</bsdf>\n"},
    // Glass is two-sided by nature and lets light through: neither layer.
    {"a dielectric is never wrapped", "vel_dielectric",
     [](auto& scene, ObjectId material, ObjectId) { scene.SetParameter(material, "two_sided", true); },
     "\n<bsdf type=\"dielectric\" id=\"Leaf\">\n"
     "\t<float name=\"intIOR\" value=\"1.5046\"/>\n"
     "\t<float name=\"extIOR\" value=\"1.000277\"/>\n"
     "\t<spectrum name=\"specularReflectance\" value=\"1\"/>\n"
     "\t<spectrum name=\"specularTransmittance\" value=\"1\"/>\n"
     "</bsdf>\n"},
};

// GoogleTest finds this overload through the namespace of LayerCase, so it must stay in the same
// one. Failures then show the label instead of the raw bytes of the row.
void PrintTo(const LayerCase& c, std::ostream* out) { *out << c.label; }

class SurfaceLayerCases : public SurfaceLayersTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(SurfaceLayerCases, WrapTheSurfaceElement) {
    const LayerCase& c = GetParam();
    const ObjectId material = UsedMaterial("Leaf");
    // The shader is created while the arguments are evaluated, so it already exists when the row's
    // function sets parameters on it.
    c.setUp(scene_, material, Shader(material, "Surface", c.shaderId));
    EXPECT_EQ(Export(), c.element);
}

// GoogleTest allows only letters, digits and underscores in these names, so other characters
// become underscores: "two-sided" turns into "two_sided". Labels must stay different after this
// replacement, because duplicate names are refused.
INSTANTIATE_TEST_SUITE_P(Layers, SurfaceLayerCases, ::testing::ValuesIn(kLayerCases),
                         [](const ::testing::TestParamInfo<LayerCase>& info) {
                             std::string name;
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             for (char ch : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// An image at the opacity port: the mask refers to its bitmap, written before the element.
TEST_F(SurfaceLayersTest, AnImageAtTheOpacityPortIsTheMasksOpacity) {
    const ObjectId material = UsedMaterial("Leaf");
    const ObjectId diffuse = Shader(material, "Surface", "vel_diffuse");
    ImageAt(diffuse, "opacity", "Cutout", Leaf());
    // The bitmap has to precede the mask, as a reference may only name an earlier element. The
    // reference takes the place of the constant float, and the surface inside is written as it
    // would be for a number.
    EXPECT_EQ(Export(), "\n<texture type=\"bitmap\" id=\"Leaf_Cutout\">\n"
                        "    <string name=\"filename\" value=\"" + Leaf() + "\"/>\n"
                        "</texture>\n"
                        "\n<bsdf type=\"mask\" id=\"Leaf\">\n"
                        "\t<ref name=\"opacity\" id=\"Leaf_Cutout\"/>\n"
                        "\t<bsdf type=\"diffuse\" id=\"Leaf_surface\">\n"
                        "\t\t\t<rgb name=\"reflectance\" value=\"0.5, 0.5, 0.5\"/>\n"
                        "\t</bsdf>\n"
                        "</bsdf>\n");
}

// The wrapped element's ids stay apart from any other element's.
TEST_F(SurfaceLayersTest, TheSurfacesIdIsUniqueInTheFile) {
    // This material takes the very id that the inner element of Leaf would get, so that one must
    // move on to "Leaf_surface_2".
    Shader(UsedMaterial("Leaf_surface"), "Plain", "vel_diffuse");
    const ObjectId material = UsedMaterial("Leaf");
    Shader(material, "Surface", "vel_diffuse");
    // Without a layer around it the surface would simply be called Leaf and no clash could arise.
    scene_.SetParameter(material, "two_sided", true);
    const std::string text = Export();
    EXPECT_NE(text.find("<bsdf type=\"diffuse\" id=\"Leaf_surface\">"), std::string::npos) << text;
    // The leading tab shows that the renamed element is the nested one.
    EXPECT_NE(text.find("\t<bsdf type=\"diffuse\" id=\"Leaf_surface_2\">"), std::string::npos) << text;
}

// A factor other than white multiplies the image through the renderer's scale texture, which the
// colour port then names; a white factor writes the bitmap alone.
TEST_F(SurfaceLayersTest, AnImagesFactorScalesItsBitmap) {
    const ObjectId material = UsedMaterial("Leaf");
    const ObjectId diffuse = Shader(material, "Surface", "vel_diffuse");
    const ObjectId image = ImageAt(diffuse, "reflectance", "Colour", Leaf());
    scene_.SetColorParameter(image, "factor", 0.5f, 0.25f, 1);
    // The three elements form a chain in which each refers to the one before: the bitmap, the
    // scale texture that names it, and the surface that names the scale texture instead of the
    // bitmap.
    EXPECT_EQ(Export(), "\n<texture type=\"bitmap\" id=\"Leaf_Colour\">\n"
                        "    <string name=\"filename\" value=\"" + Leaf() + "\"/>\n"
                        "</texture>\n"
                        "\n<texture type=\"scale\" id=\"Leaf_Colour_scaled\">\n"
                        "    <rgb name=\"scale\" value=\"0.5, 0.25, 1\"/>\n"
                        "    <ref name=\"value\" id=\"Leaf_Colour\"/>\n"
                        "</texture>\n"
                        "\n<bsdf type=\"diffuse\" id=\"Leaf\">\n"
                        "\t\t<ref name=\"reflectance\" id=\"Leaf_Colour_scaled\"/>\n"
                        "</bsdf>\n");
    // The same scene is exported again with a white factor, so the scaled id from the first export
    // must not reappear.
    scene_.SetColorParameter(image, "factor", 1, 1, 1);
    const std::string white = Export();
    EXPECT_EQ(white.find("scale"), std::string::npos) << white;
    EXPECT_NE(white.find("<ref name=\"reflectance\" id=\"Leaf_Colour\"/>"), std::string::npos) << white;
}

// The vertex colours stand inside the surface element under the port's name, so they have no id
// and need no reference. The other colour port keeps its plain white, and although the node is a
// texture, no bitmap may be written for it.
TEST_F(SurfaceLayersTest, AVertexColourNodeAtAColourPortIsTheRenderersVertexColours) {
    const ObjectId material = UsedMaterial("Painted");
    const ObjectId plastic = Shader(material, "Surface", "vel_plastic");
    NodeAt(plastic, "diffuseReflectance", "Colours", "Softimage.vertexcolor.1.0", true);
    const std::string text = Export();
    EXPECT_NE(text.find("\t<texture type=\"vertexcolors\" name=\"diffuseReflectance\"/>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<rgb name=\"specularReflectance\" value=\"1, 1, 1\"/>"), std::string::npos) << text;
    EXPECT_EQ(text.find("bitmap"), std::string::npos) << text;
}

}  // namespace
}  // namespace ostrake::testing
