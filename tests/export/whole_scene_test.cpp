// A scene of every kind of shape exported whole: the file is well-formed XML, every reference
// names an element written before it, and no id is given twice (the renderer refuses either).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "geometry/body_test_support.h"
#include "geometry/mesh_scene.h"
#include "support/tools.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using Kind = XSI::host::IceAttribute::Kind;
using XSI::host::ObjectId;

// Every `ref` names an id defined on an earlier line, and no id is defined twice.
::testing::AssertionResult ReferencesResolveBackwards(const std::string& scene) {
    static const std::regex element(R"(<(\w+)\b[^>]*\bid="([^"]*)\")");
    std::set<std::string> defined;
    int lineNumber = 0;
    for (const std::string& line : LinesOf(scene)) {
        ++lineNumber;
        std::smatch match;
        if (!std::regex_search(line, match, element)) continue;
        const std::string id = match[2];
        if (match[1] == "ref") {
            if (!defined.contains(id)) return ::testing::AssertionFailure() << "line " << lineNumber << " refers to " << id << " before it is defined: " << line;
        } else if (!defined.insert(id).second) {
            return ::testing::AssertionFailure() << "line " << lineNumber << " defines " << id << " again: " << line;
        }
    }
    return ::testing::AssertionSuccess() << defined.size() << " ids";
}

class WholeSceneTest : public MeshSceneTest {};

TEST_F(WholeSceneTest, ModelInstancesHairAndCloudMakeAFileTheRendererAccepts) {
    const ObjectId red = scene_.AddMaterial("Red");
    const ObjectId chair = scene_.AddObject(scene_.Root(), "Chair", "#model");
    scene_.SetSRT(chair, {1, 1, 1}, {0, 45, 0}, {2, 0, 0});
    scene_.AssignMaterial(AddMesh("seat", CubeMesh(), chair), red);
    AddMesh("back", QuadMesh(), chair);
    for (const char* name : {"Chair_a", "Chair_b"}) {
        const ObjectId copy = scene_.AddObject(scene_.Root(), name, "#model");
        scene_.SetModel(copy, 2, chair);
        scene_.SetSRT(copy, {1, 1, 1}, {0, name[6] == 'a' ? 90.0 : -90.0, 0}, {name[6] == 'a' ? -3.0 : 6.0, 0, 0});
    }
    const ObjectId fur = scene_.AddObject(scene_.Root(), "fur", "hair");
    scene_.SetParameter(fur, "TotalHairs", XSI::CValue(2));
    XSI::host::HairData hair;
    hair.strandSizes = {2, 2};
    hair.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    scene_.SetHair(fur, hair);
    scene_.AssignMaterial(fur, red);
    const ObjectId dust = scene_.AddObject(scene_.Root(), "dust", "pointcloud");
    XSI::host::PointCloudData cloud;
    cloud.attributes.push_back({"PointPosition", Kind::Vector3, false, {0, 2, 0, 1, 2, 0}});
    scene_.SetPointCloud(dust, cloud);
    Export();

    const std::string scene = ReadFile(temp_ / "scene.xml");
    EXPECT_TRUE(ReferencesResolveBackwards(scene));
    // The sections in their order: meshes, point clouds, hair, instances.
    const size_t mesh = scene.find("<shape type=\"obj\">"), cloudSphere = scene.find("<emitter type=\"area\">"),
                 hairSphere = scene.find("<ref name=\"bsdf\" id=\"Red\"/>"),
                 group = scene.find("<shape type=\"shapegroup\" id=\"Chair\">");
    EXPECT_LT(mesh, cloudSphere);
    EXPECT_LT(cloudSphere, hairSphere);
    EXPECT_LT(hairSphere, group);
    EXPECT_EQ(LinesStarting(scene, "<shape").size(), 2u + 2u + 4u + 1u + 2u + 2u);  // meshes, particles, hair vertices, the group, its children, instances
    EXPECT_TRUE(scene.ends_with("-->\n</scene>"));

    OSTRAKE_REQUIRE_TOOL("xmllint", "xmllint --version");
    EXPECT_EQ(std::system(("xmllint --noout '" + (temp_ / "scene.xml") + "'").c_str()), 0);
}

TEST(WholeSampleScene, ReferencesOfTheSampleSceneResolveBackwards) {
    EXPECT_TRUE(ReferencesResolveBackwards(ReadFile(fs::path(OSTRAKE_SOURCE_DIR) / "scenes/sample.golden/sample.xml")));
}

}  // namespace
}  // namespace ostrake::testing
