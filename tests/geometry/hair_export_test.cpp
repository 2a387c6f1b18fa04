#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "body_test_support.h"
#include "export/driver/export_driver.h"
#include "geometry/hair_export.h"
#include "hair_scene.h"

namespace ostrake::testing {
namespace {

using XSI::host::HairData;
using XSI::host::ObjectId;

class HairExportTest : public HairSceneTest {
protected:
    // The scene file from its first sphere to the closing tag.
    std::string Spheres(const std::string& file = "scene.xml") const { return SceneFrom("\n<shape type=\"sphere\">", file); }
};

std::string Sphere(const std::string& x, const std::string& y, const std::string& z, const std::string& toWorld,
                   const std::string& material) {
    return "\n<shape type=\"sphere\">\n\t<point name=\"center\" x=\"" + x + "\" y=\"" + y + "\" z=\"" + z +
           "\"/>\n\t<float name=\"radius\" value=\"0.2\"/>\n\t<transform name=\"toWorld\">\n" + toWorld +
           "\t</transform>\n\t<ref name=\"bsdf\" id=\"" + material + "\"/>\n</shape>\n";
}

// One hair of 15 vertices: 15 spheres in the order of the vertices, each with the object's
// transformation and its material; the other form of the transformation moves nothing else.
TEST_F(HairExportTest, EveryVertexBecomesASphereWithTheObjectsTransformationAndMaterial) {
    const ObjectId fur = AddHair("fur", Hairs(1, 15), 1);
    scene_.SetSRT(fur, {2, 2, 2}, {0, 90, 0}, {1, 2, 3});
    scene_.AssignMaterial(fur, scene_.AddMaterial("Fur & fluff"));
    Export();
    const std::string matrix = "\t\t<matrix value=\"0 0 2 1 0 2 0 2 -2 0 0 3 0 0 0 1\"/>\n";
    std::string expected;
    for (int v = 0; v < 15; ++v) expected += Sphere("0", std::to_string(v), "0.5", matrix, "Fur &amp; fluff");
    EXPECT_EQ(Spheres(), expected);

    Set("use_hidden_surf", true);
    Export();
    const std::string trs = "\t\t<scale x=\"2\" y=\"2\" z=\"2\"/>\n\t\t<rotate x=\"0\" y=\"1\" z=\"0\" angle=\"90\"/>\n"
                            "\t\t<translate x=\"1\" y=\"2\" z=\"3\"/>\n";
    expected.clear();
    for (int v = 0; v < 15; ++v) expected += Sphere("0", std::to_string(v), "0.5", trs, "Fur &amp; fluff");
    EXPECT_EQ(Spheres(), expected);
}

// Coordinates are the accessor's floats widened to double; a frame export places the hair
// where it stands at that frame.
TEST_F(HairExportTest, WidenedCoordinatesAndTheFramesTransformation) {
    HairData hair;
    hair.strandSizes = {2};
    hair.positions = {{0.1f, 0, 0}, {0, 0, 0}};
    const ObjectId fur = AddHair("fur", std::move(hair), 1);
    XSI::host::LocalTransform local;
    local.translation[0].keys = {{1, 0}, {11, 10}};
    scene_.SetTransform(fur, local);
    Prepare();
    ExportScene(6);
    const std::string spheres = Spheres("scene_6.xml");
    EXPECT_NE(spheres.find("x=\"0.10000000149011612\""), std::string::npos) << spheres;
    EXPECT_NE(spheres.find("<matrix value=\"1 0 0 5 0 1 0 0 0 0 1 0 0 0 0 1\"/>"), std::string::npos) << spheres;
}

// With "InstanceEnabled" on nothing is written, yet every message comes, one "Chunk: " per
// chunk of 10000 hairs.
TEST_F(HairExportTest, InstancedHairWritesNothingButLogsEveryMessage) {
    const ObjectId fur = AddHair("fur", Hairs(10001, 2), 10001);
    scene_.SetParameter(fur, "InstanceEnabled", XSI::CValue(true));
    scene_.SetParameter(fur, "Segments", XSI::CValue(1));
    Export();
    EXPECT_EQ(Spheres(), "");
    EXPECT_EQ(HairMessages(), (std::vector<std::string>{"Segments: 1", "Jump: 6", "nReqChunkSize: 10000",
                                                         "nReqHairCount: 10001", "nUVs: 0", "Chunk: 0", "Chunk: 1"}));
}

TEST_F(HairExportTest, RequestedCountIsTotalTimesPercentageOverAHundred) {
    struct Case {
        int64_t total, percentage, requested;
    };
    for (const Case& c : {Case{250, 50, 125}, Case{99, 100, 99}, Case{99, 50, 49}, Case{3, 33, 0},
                          Case{2'000'000'000, 100, 2'000'000'000}}) {
        EXPECT_EQ(RequestedHairCount(c.total, c.percentage), c.requested) << c.total << " at " << c.percentage;
    }
    // Through the export: 125 of 250 hairs of 3 vertices are written.
    AddHair("fur", Hairs(250, 3), 250, 50);
    Export();
    EXPECT_TRUE(Logged("nReqHairCount: 125", 8));
    EXPECT_EQ(LinesStarting(Spheres(), "<shape").size(), 375u);
    EXPECT_NE(Spheres().rfind("x=\"124\" y=\"2\""), std::string::npos);
}

// A vertex that is not finite writes no sphere, and an error counts them; a transformation that
// is not finite leaves the whole object out. The messages come either way.
TEST_F(HairExportTest, WhatIsNotFiniteIsLeftOut) {
    HairData hair = Hairs(1, 3);
    hair.positions[1][0] = std::numeric_limits<float>::infinity();
    AddHair("fur", std::move(hair), 1);
    // Its parent's scale and its own multiply past the largest double.
    const ObjectId parent = scene_.AddObject(scene_.Root(), "giant", "null");
    scene_.SetSRT(parent, {1e308, 1e308, 1e308}, {0, 0, 0}, {0, 0, 0});
    const ObjectId huge = AddHair("mane", Hairs(1, 2), 1, 100, parent);
    scene_.SetSRT(huge, {1e308, 1e308, 1e308}, {0, 0, 0}, {0, 0, 0});
    Export();
    EXPECT_EQ(LinesStarting(Spheres(), "<shape").size(), 2u);
    EXPECT_EQ(Messages(2), (std::vector<std::string>{
                               "Hair fur loses 1 spheres: a value of its transformation, geometry or parameters is not finite",
                               "Hair mane is left out: a value of its transformation, geometry or parameters is not finite"}));
    EXPECT_EQ(CountLogged("Chunk: 0", 8), 2);
}

}  // namespace
}  // namespace ostrake::testing
