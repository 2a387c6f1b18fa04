/*
 * Checks the text that PLY side files are made of: the body's vertex and face rows, and the header
 * that precedes them. Two small meshes, one with separate corners and one with indexed vertices,
 * go through the body builder under each pairing of the normal and UV switches. The indexed mesh
 * is first split into rows, and that split then drives both the row text and the face indices.
 */
#include <gtest/gtest.h>

#include "geometry/ply_writer.h"
#include "support/plugin_test.h"
#include "body_test_support.h"

namespace ostrake::testing {
namespace {

struct PlyFormCase {
    bool normals, uvs;
    std::string cornerRow2;   // the row of the third corner: (1, 1, 0), normal +Z, UV (1, 1)
    std::vector<std::string> indexedRows;
    std::vector<std::string> indexedFaces;
};

// Rows carry x y z, then the normal, then u and the negated v, as the switches ask; face rows
// start with 3. In the indexed form a vertex gets a row per distinct normal and UV that its
// corners write, and the face rows name those rows.
TEST(PlyBodyTest, RowsFollowTheSwitchesInBothForms) {
    // Vertex 0 of the indexed mesh has two corners that differ in both normal and UV, so turning
    // on either switch splits it into rows 0 and 1. Vertices 1, 2 and 3 then move to rows 2, 3 and
    // 4, and the faces 0 1 2 and 0 2 3 become 0 2 3 and 1 3 4.
    const PlyFormCase cases[] = {
        {false, false, "1 1 0", {"0 0 0", "1 0 0", "1 1 0", "0 1 0"}, {"3 0 1 2", "3 0 2 3"}},
        {true, false, "1 1 0 0 0 1",
         {"0 0 0 0 0 1", "0 0 0 0 1 0", "1 0 0 0 0 1", "1 1 0 0 0 1", "0 1 0 0 0 1"}, {"3 0 2 3", "3 1 3 4"}},
        {false, true, "1 1 0 1 -1", {"0 0 0 0 0", "0 0 0 0.5 0", "1 0 0 1 0", "1 1 0 1 -1", "0 1 0 0 -1"},
         {"3 0 2 3", "3 1 3 4"}},
        {true, true, "1 1 0 0 0 1 1 -1",
         {"0 0 0 0 0 1 0 0", "0 0 0 0 1 0 0.5 0", "1 0 0 0 0 1 1 0", "1 1 0 0 0 1 1 -1", "0 1 0 0 0 1 0 -1"},
         {"3 0 2 3", "3 1 3 4"}},
    };
    for (const PlyFormCase& c : cases) {
        const std::string label = std::string("normals ") + (c.normals ? "on" : "off") + ", UVs " + (c.uvs ? "on" : "off");
        const std::vector<std::string> corners = LinesOf(
            BodyText([&](BodyWriter& out) { BuildPlyBody(TwoCornerTriangles(), c.normals, c.uvs, out); }));
        // Six corner rows and two face rows; the corner form shares nothing, so the second face
        // names rows 3 to 5.
        ASSERT_EQ(corners.size(), 8u) << label;
        EXPECT_EQ(corners[2], c.cornerRow2) << label;
        EXPECT_EQ(corners[6], "3 0 1 2") << label;
        EXPECT_EQ(corners[7], "3 3 4 5") << label;

        const IndexedMesh mesh = TwoIndexedTriangles();
        // The split has to be made with the same switches as the body, since they decide which
        // corners can share a row.
        const SplitRows split = SplitPlyVertices(mesh, c.normals, c.uvs);
        EXPECT_EQ(split.rowCount, static_cast<int64_t>(c.indexedRows.size())) << label;
        std::vector<std::string> indexed =
            LinesOf(BodyText([&](BodyWriter& out) { BuildPlyBody(mesh, split, c.normals, c.uvs, out); }));
        // Copied out before the resize below cuts the face lines off.
        std::vector<std::string> faces(indexed.begin() + static_cast<std::ptrdiff_t>(c.indexedRows.size()), indexed.end());
        indexed.resize(c.indexedRows.size());
        EXPECT_EQ(indexed, c.indexedRows) << label;
        EXPECT_EQ(faces, c.indexedFaces) << label;
    }
}

TEST(PlyBodyTest, VerticesThatNoTriangleUsesGetNoRow) {
    IndexedMesh mesh = TwoIndexedTriangles();
    mesh.vertexPositions.insert(mesh.vertexPositions.begin(), {9, 9, 9});  // a new, unused vertex 0
    mesh.vertexCount = 5;
    // Keeps the triangles on their old positions: 0 1 2, 0 2 3 becomes 1 2 3, 1 3 4.
    for (int32_t& vertex : mesh.triangleVertexIndices) ++vertex;
    const SplitRows split = SplitPlyVertices(mesh, false, false);
    EXPECT_EQ(split.rowCount, 4);
    // Rows are numbered over used vertices alone, so vertex 1 gets row 0.
    EXPECT_EQ(split.cornerRow, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
}

class PlyFileTest : public PluginTest {};

TEST_F(PlyFileTest, HeaderListsThePropertiesOfTheRows) {
    // The appended text shows that the body starts right after the header's final newline.
    EXPECT_EQ(PlyHeader(8, 3, true, true) + "rows\n",
              "ply\n"
              "format ascii 1.0\n"
              "comment created with Ostrake; Velorin Exporter for Autodesk Softimage\n"
              "element vertex 8\n"
              "property float x\nproperty float y\nproperty float z\n"
              "property float nx\nproperty float ny\nproperty float nz\n"
              "property float u\nproperty float v\n"
              "element face 3\n"
              "property list uchar uint vertex_indices\n"
              "end_header\n"
              "rows\n");
    // Zero counts are still written out, and without normals u follows z directly.
    const std::string header = PlyHeader(0, 0, false, true);
    EXPECT_EQ(header.find("property float nx"), std::string::npos);
    EXPECT_NE(header.find("property float z\nproperty float u\nproperty float v\nelement face 0\n"), std::string::npos);
    EXPECT_TRUE(header.ends_with("end_header\n"));
}

}  // namespace
}  // namespace ostrake::testing
