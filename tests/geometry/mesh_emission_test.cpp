// A mesh whose material gives off light is an area light: its shape holds the emitter, after the
// material's reference.
#include <gtest/gtest.h>

#include <algorithm>

#include "mesh_scene.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

using XSI::host::ObjectId;

// Builds quads whose material glows, exports the scene and compares the text written for them.
// EmissiveQuad ties a new mesh to a new material with one diffuse shader, and each test calls it
// before Export, which must come before any reading of the scene text. One test finds each quad's
// shape by its side file and compares the rest of it exactly. The other puts the quad in a model
// that a second model refers to, then reads the group and the logged warnings.
class MeshEmissionTest : public MeshSceneTest {
protected:
    // A material of one diffuse shader with that emission, on a new quad.
    ObjectId EmissiveQuad(const std::string& name, float red, float green, float blue, double strength,
                          ObjectId parent = XSI::host::kNoObject) {
        const ObjectId quad = AddMesh(name, QuadMesh(), parent);
        // Both tests rely on this name: "shade" gives "shade_glow", which the warning must quote.
        const ObjectId material = scene_.AddMaterial(name + "_glow");
        const ObjectId shader = scene_.AddShader(material, "Surface", "Velorin.vel_diffuse.1.0");
        scene_.SetColorParameter(shader, "emission", red, green, blue);
        scene_.SetParameter(shader, "emission_strength", XSI::CValue(strength));
        scene_.AssignMaterial(quad, material);
        return quad;
    }
};

TEST_F(MeshEmissionTest, TheShapeOfAnEmissiveMaterialHoldsItsRadiance) {
    struct Case {
        const char* name;
        float red, green, blue;
        double strength;
        const char* radiance;  // empty: no emitter
    };
    // Radiance is colour times strength, so 1, 0.5, 0.25 at 4 gives "4, 2, 1". A zero in either
    // factor means no emitter: "dark" has a black colour, "off" a strength of 0.
    const Case cases[] = {
        {"screen", 1, 0.5f, 0.25f, 4, "4, 2, 1"},
        {"bulb", 2, 2, 2, 1, "2, 2, 2"},
        {"dark", 0, 0, 0, 10, ""},
        {"off", 1, 1, 1, 0, ""},
    };
    for (const Case& c : cases) EmissiveQuad(c.name, c.red, c.green, c.blue, c.strength);
    Export();
    const std::string shapes = Shapes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string start = "<string name=\"filename\" value=\"scene_" + std::string(c.name) + ".obj\"/>\n";
        const size_t at = shapes.find(start);
        // Must stop the test here, as substr throws when given npos as its start.
        ASSERT_NE(at, std::string::npos) << shapes;
        const std::string shape = shapes.substr(at, shapes.find("</shape>", at) - at);
        const std::string reference = "   <ref id=\"" + std::string(c.name) + "_glow\"/>\n";
        if (*c.radiance == '\0') {
            EXPECT_EQ(shape, start + reference);
        } else {
            EXPECT_EQ(shape, start + reference + "   <emitter type=\"area\">\n      <rgb name=\"radiance\" value=\"" +
                                 c.radiance + "\"/>\n   </emitter>\n");
        }
    }
}

// The renderer's groups hold no emitters: an instanced model's emissive mesh is written in its
// group without the light, with a warning.
TEST_F(MeshEmissionTest, AGroupsMeshIsWrittenWithoutItsLight) {
    const ObjectId lamp = scene_.AddObject(scene_.Root(), "Lamp", "#model");
    EmissiveQuad("shade", 1, 1, 1, 2, lamp);
    const ObjectId copy = scene_.AddObject(scene_.Root(), "Lamp_copy", "#model");
    scene_.SetModel(copy, 2, lamp);
    Export();
    const std::string group = SceneFrom("<shape type=\"shapegroup\"");
    // An empty text would pass the search for an emitter below without proving anything.
    ASSERT_FALSE(group.empty());
    // SceneFrom runs on past the group, so the text is cut at the first shape end followed by a
    // blank line, here the child mesh's. Without such an end, npos keeps the whole text.
    const std::string groupText = group.substr(0, group.find("\n</shape>\n\n"));
    EXPECT_EQ(groupText.find("<emitter"), std::string::npos) << groupText;
    const std::vector<std::string> warnings = Messages(XSI::siWarningMsg);
    // Looks for one message among the warnings, so others may be logged beside it.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "Mesh shade: its material shade_glow emits light, which a mesh of an instanced model cannot; it is "
                        "written without it"),
              warnings.end())
        << ::testing::PrintToString(warnings);
}

}  // namespace
}  // namespace ostrake::testing
