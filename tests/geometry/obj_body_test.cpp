#include <gtest/gtest.h>

#include "geometry/obj_writer.h"
#include "support/plugin_test.h"
#include "body_test_support.h"

namespace ostrake::testing {
namespace {

struct ObjFormCase {
    bool normals, uvs;
    std::vector<std::string> cornerFaces, indexedFaces;
};

class ObjBodyTest : public PluginTest {};

// Lines in the order v, vn, vt, "usemtl basic", "s off", faces; the face form follows the two
// switches. In the triangle form every index is the corner's number; in the indexed form the
// vertex comes first and the node indexes both UV and normal.
TEST_F(ObjBodyTest, FaceFormsFollowNormalsAndUVsInBothForms) {
    const ObjFormCase cases[] = {
        {false, false, {"f 1 2 3", "f 4 5 6"}, {"f 1 2 3", "f 1 3 4"}},
        {true, false, {"f 1//1 2//2 3//3", "f 4//4 5//5 6//6"}, {"f 1//1 2//2 3//3", "f 1//4 3//5 4//6"}},
        {false, true, {"f 1/1 2/2 3/3", "f 4/4 5/5 6/6"}, {"f 1/1 2/2 3/3", "f 1/4 3/5 4/6"}},
        {true, true, {"f 1/1/1 2/2/2 3/3/3", "f 4/4/4 5/5/5 6/6/6"}, {"f 1/1/1 2/2/2 3/3/3", "f 1/4/4 3/5/5 4/6/6"}},
    };
    for (const ObjFormCase& c : cases) {
        const std::string label = std::string("normals ") + (c.normals ? "on" : "off") + ", UVs " + (c.uvs ? "on" : "off");
        const std::string corners =
            BodyText([&](BodyWriter& out) { BuildObjBody(TwoCornerTriangles(), c.normals, c.uvs, out); });
        const std::string indexed =
            BodyText([&](BodyWriter& out) { BuildObjBody(TwoIndexedTriangles(), c.normals, c.uvs, out); });

        EXPECT_EQ(LinesStarting(corners, "f"), c.cornerFaces) << label;
        EXPECT_EQ(LinesStarting(indexed, "f"), c.indexedFaces) << label;
        EXPECT_EQ(LinesStarting(corners, "v").size(), 6u) << label;
        EXPECT_EQ(LinesStarting(indexed, "v").size(), 4u) << label;  // one per vertex
        for (const std::string* body : {&corners, &indexed}) {
            EXPECT_EQ(LinesStarting(*body, "vn").size(), c.normals ? 6u : 0u) << label;
            EXPECT_EQ(LinesStarting(*body, "vt").size(), c.uvs ? 6u : 0u) << label;
            const std::vector<std::string> lines = LinesOf(*body);
            const size_t usemtl = lines.size() - 4;
            EXPECT_EQ(lines[usemtl], "usemtl basic") << label;
            EXPECT_EQ(lines[usemtl + 1], "s off") << label;
        }
    }
}

TEST_F(ObjBodyTest, LinesCarryTheRecordsNumbers) {
    const std::string corners = BodyText([](BodyWriter& out) { BuildObjBody(TwoCornerTriangles(), true, true, out); });
    EXPECT_EQ(LinesStarting(corners, "v")[2], "v 1 1 0");
    EXPECT_EQ(LinesStarting(corners, "vn")[0], "vn 0 0 1");
    EXPECT_EQ(LinesStarting(corners, "vt")[5], "vt 0 1");
    // The indexed form writes u and v of each node, never w.
    const std::string indexed = BodyText([](BodyWriter& out) { BuildObjBody(TwoIndexedTriangles(), true, true, out); });
    EXPECT_EQ(LinesStarting(indexed, "vt")[3], "vt 0.5 0");
    EXPECT_EQ(LinesStarting(indexed, "vn")[3], "vn 0 1 0");
}

TEST_F(ObjBodyTest, AnEmptyMeshHasOnlyTheMaterialLines) {
    EXPECT_EQ(BodyText([](BodyWriter& out) { BuildObjBody(CornerMesh(), true, true, out); }), "usemtl basic\ns off\n");
    EXPECT_EQ(BodyText([](BodyWriter& out) { BuildObjBody(IndexedMesh(), true, false, out); }), "usemtl basic\ns off\n");
}

}  // namespace
}  // namespace ostrake::testing
