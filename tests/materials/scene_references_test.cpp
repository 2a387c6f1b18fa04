#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "material_fixture.h"

namespace ostrake::testing {
namespace {

using ObjectId = XSI::host::ObjectId;

// Walks the elements in file order. Each `ref` must name an element that ends before it (so
// neither a later element nor one that encloses it); no two elements may share an id.
void CheckReferences(const pugi::xml_node& parent, std::set<std::string>& defined, int& references,
                     std::vector<std::string>& problems) {
    for (const pugi::xml_node& element : parent.children()) {
        if (element.type() != pugi::node_element) continue;
        const std::string id = element.attribute("id").value();
        if (std::string(element.name()) == "ref") {
            ++references;
            if (!defined.contains(id)) problems.push_back("ref to \"" + id + "\" before any element of that id");
        }
        CheckReferences(element, defined, references, problems);
        if (std::string(element.name()) != "ref" && element.attribute("id") && !defined.insert(id).second) {
            problems.push_back("two elements of id \"" + id + "\"");
        }
    }
}

class SceneReferencesTest : public MaterialTest {
protected:
    // A mesh under the root that uses the material.
    void MeshWith(ObjectId material) {
        ObjectId mesh = scene_.AddObject(scene_.Root(), "mesh", "polymsh");
        XSI::host::MeshData quad;
        quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        quad.polygonSizes = {4};
        quad.polygonVertices = {0, 1, 2, 3};
        scene_.SetMesh(mesh, quad);
        if (material != XSI::host::kNoObject) scene_.AssignMaterial(mesh, material);
    }
    // Exports the scene and reads the scene file back into `document`; every reference must name
    // an earlier element. `references` counts them.
    void ExportAndCheckReferences(pugi::xml_document& document, int& references) {
        scene_.Activate();
        AddSettingsProperty();
        Press("export_vel");
        const std::string written = ReadFile(temp_ / "scene.xml");
        const pugi::xml_parse_result parsed = document.load_string(written.c_str());
        ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
        std::set<std::string> defined;
        std::vector<std::string> problems;
        CheckReferences(document.child("scene"), defined, references, problems);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
};

TEST_F(SceneReferencesTest, EveryReferenceOfAWholeExportNamesAnEarlierElement) {
    WriteFile(temp_.Path() / "maps/oak & pine.png", "png");
    ObjectId rig = scene_.AddObject(scene_.Root(), "Camera_Root", "CameraRoot");
    scene_.AddObject(rig, "Camera", "camera");
    scene_.AddObject(rig, "Camera_Interest", "CameraInterest");
    MeshWith(XSI::host::kNoObject);  // the scene's default material

    ObjectId wood = UsedMaterial("Wood & Co <1>");
    ObjectId plastic = Shader(wood, "Plastic", "vel_plastic");
    scene_.SetParameter(plastic, "rough", true);
    ImageAt(plastic, "diffuseReflectance", "Oak", "maps/oak & pine.png");
    MeshWith(wood);

    ObjectId lacquer = UsedMaterial("Lacquer");
    ObjectId base = NodeAt(Shader(lacquer, "Coat", "vel_coating"), "matbase", "Base", "Velorin.vel_diffuse.1.0");
    ImageAt(base, "reflectance", "Oak", "maps/oak & pine.png");
    MeshWith(lacquer);
    ImageAt(Shader(UsedMaterial("Varnish"), "Coat", "vel_coating"), "matbase", "Oak", "maps/oak & pine.png");
    Shader(UsedMaterial("Varnish 2"), "Coat", "vel_coating");
    NodeAt(Shader(UsedMaterial("Enamel"), "Coat", "vel_coating"), "matbase", "Glass", "Velorin.vel_dielectric.1.0");
    NodeAt(Shader(UsedMaterial("Noisy"), "Plastic", "vel_plastic"), "diffuseReflectance", "Noise",
           "Softimage.txt3d-noise.1.0", true);
    Shader(UsedMaterial("Gold"), "Metal", "vel_conductor");
    pugi::xml_document document;
    int references = 0;
    ASSERT_NO_FATAL_FAILURE(ExportAndCheckReferences(document, references));
    EXPECT_GE(references, 4);  // the textures of Wood, Lacquer_Base and Varnish, and Lacquer's base

    // Names and paths read back exactly as the host gives them.
    const pugi::xml_node scene = document.child("scene");
    EXPECT_TRUE(scene.find_child_by_attribute("bsdf", "id", "Wood & Co <1>"));
    const pugi::xml_node texture = scene.find_child_by_attribute("texture", "id", "Wood & Co <1>_Oak");
    ASSERT_TRUE(texture);
    EXPECT_STREQ(texture.child("string").attribute("value").value(), "maps/oak & pine.png");
}

// The surfaces the user made, in one export: a cut-out two-sided leaf, a two-sided plane, an
// emissive screen, a texture scaled by its factor and a painted quad. Every reference still names
// an earlier element, and each layer stands where the renderer looks for it.
TEST_F(SceneReferencesTest, SurfaceLayersEmittersAndVertexColoursKeepEveryReference) {
    WriteFile(temp_.Path() / "leaf.png", "png");
    ObjectId rig = scene_.AddObject(scene_.Root(), "Camera_Root", "CameraRoot");
    scene_.AddObject(rig, "Camera", "camera");
    scene_.AddObject(rig, "Camera_Interest", "CameraInterest");

    ObjectId leaf = scene_.AddMaterial("Leaf");
    scene_.SetParameter(leaf, "two_sided", true);
    ObjectId leafSurface = Shader(leaf, "Surface", "vel_diffuse");
    scene_.SetColorParameter(ImageAt(leafSurface, "reflectance", "Colour", "leaf.png"), "factor", 0.5f, 1, 0.5f);
    ImageAt(leafSurface, "opacity", "Cutout", "leaf.png");
    MeshWith(leaf);
    ObjectId plane = scene_.AddMaterial("Plane");
    scene_.SetParameter(plane, "two_sided", true);
    Shader(plane, "Surface", "vel_plastic");
    MeshWith(plane);
    ObjectId screen = scene_.AddMaterial("Screen");
    ObjectId glow = Shader(screen, "Surface", "vel_diffuse");
    scene_.SetColorParameter(glow, "emission", 1, 1, 1);
    scene_.SetParameter(glow, "emission_strength", 5.0);
    MeshWith(screen);
    ObjectId paint = scene_.AddMaterial("Paint");
    NodeAt(Shader(paint, "Surface", "vel_diffuse"), "reflectance", "Colours", "Softimage.vertexcolor.1.0", true);
    MeshWith(paint);
    pugi::xml_document document;
    int references = 0;
    ASSERT_NO_FATAL_FAILURE(ExportAndCheckReferences(document, references));

    const pugi::xml_node scene = document.child("scene");
    const pugi::xml_node mask = scene.find_child_by_attribute("bsdf", "id", "Leaf");
    EXPECT_STREQ(mask.attribute("type").value(), "mask");
    EXPECT_STREQ(mask.child("ref").attribute("id").value(), "Leaf_Cutout");
    const pugi::xml_node twoSided = mask.child("bsdf");
    EXPECT_STREQ(twoSided.attribute("type").value(), "twosided");
    EXPECT_STREQ(twoSided.child("bsdf").attribute("type").value(), "diffuse");
    EXPECT_STREQ(twoSided.child("bsdf").child("ref").attribute("id").value(), "Leaf_Colour_scaled");
    EXPECT_STREQ(scene.find_child_by_attribute("bsdf", "id", "Plane").child("bsdf").attribute("type").value(), "plastic");
    EXPECT_STREQ(scene.find_child_by_attribute("bsdf", "id", "Paint").child("texture").attribute("type").value(),
                 "vertexcolors");
    int emitters = 0;
    for (const pugi::xml_node& shape : scene.children("shape")) {
        const pugi::xml_node emitter = shape.child("emitter");
        if (!emitter) continue;
        ++emitters;
        EXPECT_STREQ(shape.child("ref").attribute("id").value(), "Screen");
        EXPECT_STREQ(emitter.attribute("type").value(), "area");
        EXPECT_STREQ(emitter.child("rgb").attribute("value").value(), "5, 5, 5");
    }
    EXPECT_EQ(emitters, 1);
}

}  // namespace
}  // namespace ostrake::testing
