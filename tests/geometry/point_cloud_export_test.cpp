#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "export/driver/export_driver.h"
#include "mesh_scene.h"

namespace ostrake::testing {
namespace {

using Kind = XSI::host::IceAttribute::Kind;
using XSI::host::ObjectId;

XSI::host::IceAttribute Attribute(const char* name, Kind kind, std::vector<float> values, bool constant = false) {
    XSI::host::IceAttribute attribute;
    attribute.name = name;
    attribute.kind = kind;
    attribute.values = std::move(values);
    attribute.constant = constant;
    return attribute;
}

// Three particles along x, in object space.
XSI::host::IceAttribute ThreePositions() { return Attribute("PointPosition", Kind::Vector3, {1, 0, 0, 2, 0, 0, 3, 0, 0}); }

std::string Sphere(const std::string& center, const std::string& radius) {
    return "\n<shape type=\"sphere\">\n\t<point name=\"center\" " + center + "/>\n\t<float name=\"radius\" value=\"" +
           radius +
           "\"/>\n\t<emitter type=\"area\">\n\t<blackbody name=\"radiance\" temperature=\"500K\"/>\n\t</emitter>\n"
           "</shape>\n";
}

class PointCloudExportTest : public MeshSceneTest {
protected:
    void SetUp() override {
        MeshSceneTest::SetUp();
        AddMesh("floor", QuadMesh());
    }
    ObjectId AddCloud(std::vector<XSI::host::IceAttribute> attributes) {
        const ObjectId cloud = scene_.AddObject(scene_.Root(), "dust", "pointcloud");
        XSI::host::PointCloudData data;
        data.attributes = std::move(attributes);
        scene_.SetPointCloud(cloud, std::move(data));
        return cloud;
    }
    // The scene file from its first sphere to the closing tag.
    std::string Spheres(const std::string& file = "scene.xml") const { return SceneFrom("\n<shape type=\"sphere\">", file); }
    std::vector<std::string> SizeMessages() const {
        std::vector<std::string> found;
        for (const std::string& message : Messages(8)) {
            if (message.rfind("Size value: ", 0) == 0) found.push_back(message);
        }
        return found;
    }
};

// The object's transformation carries the particles into the world; the spheres have none of
// their own, and without "Size" every radius is 0.2 and no size is logged.
TEST_F(PointCloudExportTest, ParticlesAtTheirWorldPositionsWithTheDefaultRadius) {
    const ObjectId cloud = AddCloud({Attribute("Age", Kind::Float, {5, 6, 7}), ThreePositions()});
    scene_.SetSRT(cloud, {2, 2, 2}, {0, 0, 90}, {10, 0, 0});
    Export();
    EXPECT_EQ(Spheres(), Sphere("x=\"10\" y=\"2\" z=\"0\"", "0.2") + Sphere("x=\"10\" y=\"4\" z=\"0\"", "0.2") +
                             Sphere("x=\"10\" y=\"6\" z=\"0\"", "0.2"));
    EXPECT_EQ(SizeMessages(), std::vector<std::string>{});
}

// Each particle takes its own size; a constant size is every particle's. One message per
// element of the size arrays, cloud after cloud, in order.
TEST_F(PointCloudExportTest, EachParticleTakesItsOwnSize) {
    AddCloud({ThreePositions(), Attribute("Size", Kind::Float, {0.1f, 0.5f, 0.3f})});
    AddCloud({Attribute("Size", Kind::Float, {0.25f}, true), ThreePositions()});
    Export();
    std::string expected;
    std::vector<std::string> messages;
    for (const char* radius : {"0.1", "0.5", "0.3", "0.25", "0.25", "0.25"}) messages.push_back(std::string("Size value: ") + radius);
    for (size_t i = 0; i < 6; ++i) {
        expected += Sphere("x=\"" + std::to_string(i % 3 + 1) + "\" y=\"0\" z=\"0\"", messages[i].substr(12));
    }
    EXPECT_EQ(Spheres(), expected);
    EXPECT_EQ(SizeMessages(), messages);
}

TEST_F(PointCloudExportTest, FramesPlaceTheCloudWhereItStandsThenAndEmptyCloudsWriteNothing) {
    const ObjectId cloud = AddCloud({ThreePositions()});
    XSI::host::LocalTransform local;
    local.translation[2].keys = {{1, 0}, {11, 10}};
    scene_.SetTransform(cloud, local);
    AddCloud({Attribute("PointPosition", Kind::Vector3, {})});
    AddCloud({Attribute("Size", Kind::Float, {0.5f}, true)});
    Prepare();
    ExportScene(3);
    EXPECT_EQ(Spheres("scene_3.xml"), Sphere("x=\"1\" y=\"0\" z=\"2\"", "0.2") + Sphere("x=\"2\" y=\"0\" z=\"2\"", "0.2") +
                                          Sphere("x=\"3\" y=\"0\" z=\"2\"", "0.2"));
}

// A particle whose place or size is not finite writes no sphere; the others are written, and
// an error names the cloud and how many it lost.
TEST_F(PointCloudExportTest, ParticlesThatAreNotFiniteAreLeftOut) {
    const float infinite = std::numeric_limits<float>::infinity();
    AddCloud({Attribute("PointPosition", Kind::Vector3, {1, 0, 0, infinite, 0, 0, 3, 0, 0}),
              Attribute("Size", Kind::Float, {0.1f, 0.2f, std::numeric_limits<float>::quiet_NaN()})});
    Export();
    EXPECT_EQ(Spheres(), Sphere("x=\"1\" y=\"0\" z=\"0\"", "0.1"));
    EXPECT_EQ(Messages(2), std::vector<std::string>{"Point cloud dust loses 2 spheres: a value of its transformation, "
                                                    "geometry or parameters is not finite"});
}

// A particle of size 0 or less would be an invisible sphere or one of negative radius: it is
// left out, and one warning for each cloud counts them. A constant size counts every particle.
TEST_F(PointCloudExportTest, ParticlesWithoutASizeAreLeftOutAndCounted) {
    struct Case {
        const char* cloud;
        std::vector<float> sizes;
        bool constant;
        std::vector<const char*> radii;  // of the spheres along x from 1; empty: left out
        const char* warning;             // empty: none
    };
    const Case cases[] = {
        {"some", {0.5f, 0.0f, -1.0f}, false, {"0.5", "", ""}, "Point cloud some: 2 spheres of radius 0 or less are left out"},
        {"one", {-0.0f, 0.3f, 0.2f}, false, {"", "0.3", "0.2"}, "Point cloud one: 1 sphere of radius 0 or less is left out"},
        {"all", {-2.0f}, true, {"", "", ""}, "Point cloud all: 3 spheres of radius 0 or less are left out"},
        {"none", {0.1f, 1e-30f, 0.3f}, false, {"0.1", "1e-30", "0.3"}, ""},
    };
    std::string expected;
    std::vector<std::string> warnings;
    for (const Case& c : cases) {
        const ObjectId cloud = scene_.AddObject(scene_.Root(), c.cloud, "pointcloud");
        XSI::host::PointCloudData data;
        data.attributes = {ThreePositions(), Attribute("Size", Kind::Float, c.sizes, c.constant)};
        scene_.SetPointCloud(cloud, std::move(data));
        for (size_t i = 0; i < c.radii.size(); ++i) {
            if (*c.radii[i]) expected += Sphere("x=\"" + std::to_string(i + 1) + "\" y=\"0\" z=\"0\"", c.radii[i]);
        }
        if (*c.warning) warnings.push_back(c.warning);
    }
    Export();
    EXPECT_EQ(Spheres(), expected);
    EXPECT_EQ(Messages(4), warnings);
}

}  // namespace
}  // namespace ostrake::testing
