/*
 * Checks how the host turns mesh data into triangles, normals, UVs and subdivided surfaces. Each
 * test puts meshes into a SceneBuilder through AddMesh and reads them back by one of two routes:
 * the triangle objects of the primitive's geometry, or, through PolygonMeshOf, the flat arrays of
 * a geometry accessor. Positions belong to vertices, while normals and UVs belong to nodes, one
 * per polygon corner, and many of the expected counts rest on that difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "builder/scene_builder.h"
#include "support/test_meshes.h"
#include "xsi_customproperty.h"
#include "xsi_geometry.h"
#include "xsi_material.h"
#include "xsi_x3dobject.h"

namespace {

using ostrake::testing::CubeMesh;
using ostrake::testing::QuadMesh;
using XSI::MATH::CVector3;
using XSI::host::MeshData;
using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

// Places the mesh directly under the root. Nothing is checked here, so a test can pass in broken
// data on purpose.
XSI::X3DObject AddMesh(SceneBuilder& scene, const MeshData& mesh, const char* name = "mesh") {
    ObjectId object = scene.AddObject(scene.Root(), name, "polymsh");
    scene.SetMesh(object, mesh);
    return XSI::X3DObject(scene.Ref(object));
}

// An object without a primitive may be passed too: the chain of calls runs on through invalid
// objects and ends in a mesh whose accessor is invalid.
XSI::PolygonMesh PolygonMeshOf(const XSI::X3DObject& object) {
    return XSI::PolygonMesh(object.GetActivePrimitive().GetGeometry());
}

// Twice the signed area of a triangle seen along +Z.
double TurnZ(const CVector3& a, const CVector3& b, const CVector3& c) {
    // For (0, 0), (1, 0), (0, 1) this is 1 * 1 - 0 * 0 = 1. A counter-clockwise turn is positive,
    // a clockwise one negative, and three points in line give 0.
    return (b.GetX() - a.GetX()) * (c.GetY() - a.GetY()) - (b.GetY() - a.GetY()) * (c.GetX() - a.GetX());
}

// One polygon and what its triangles must add up to. The corners have to run counter-clockwise,
// because the test takes a turn of 0 or more as the sign that the winding was kept.
struct PolygonCase {
    const char* label;
    std::vector<XSI::host::Vec3> corners;  // in the XY plane, counter-clockwise
    double area;
    std::vector<int32_t> expectedNodes;  // empty: any valid cut
};

// Every triangle keeps the polygon's winding and together they cover it exactly: a fan of a
// concave polygon would hold a triangle wound the other way and cover too much.
TEST(GeometryTest, TrianglesFanConvexPolygonsAndClipEarsOfConcaveOnes) {
    // The areas come from simple blocks: the L is 2 x 1 plus 1 x 1, so 3, and the comb is a 5 x 1
    // base plus three 1 x 1 teeth, so 8. Nodes are listed where a fan from corner 0 is expected.
    // The pentagon's corner (1, 0) lies on a straight side, so its first triangle, 0, 1, 2, has no
    // area but is still expected.
    const PolygonCase cases[] = {
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0.5, {0, 1, 2}},
        {"convex quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1.0, {0, 1, 2, 0, 2, 3}},
        {"pentagon with a straight corner", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, 2.0,
         {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {"dart, reflex corner last", {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {2, 3, 0}}, 4.0, {}},
        {"L shape", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 3.0, {}},
        {"comb", {{0, 0, 0}, {5, 0, 0}, {5, 2, 0}, {4, 2, 0}, {4, 1, 0}, {3, 1, 0}, {3, 2, 0}, {2, 2, 0},
                  {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 8.0, {}},
    };
    for (const PolygonCase& c : cases) {
        SceneBuilder scene;
        MeshData mesh;
        mesh.positions = c.corners;
        mesh.polygonSizes = {static_cast<int32_t>(c.corners.size())};
        // Corner k uses vertex k, so the node indices collected below can be read as positions in
        // the case's corner list.
        for (int32_t k = 0; k < mesh.polygonSizes[0]; ++k) mesh.polygonVertices.push_back(k);
        XSI::CTriangleRefArray triangles = AddMesh(scene, mesh).GetActivePrimitive().GetGeometry().GetTriangles();
        // A polygon of n corners gives n - 2 triangles, flat ones included: the comb's 12 corners
        // give 10.
        ASSERT_EQ(triangles.GetCount(), static_cast<int>(c.corners.size()) - 2) << c.label;
        double area = 0.0;
        std::vector<int32_t> nodes;
        for (int t = 0; t < triangles.GetCount(); ++t) {
            XSI::CTriangleVertexRefArray points = triangles.GetItem(t).GetPoints();
            ASSERT_EQ(points.GetCount(), 3);
            const double turn = TurnZ(points.GetItem(0).GetPosition(), points.GetItem(1).GetPosition(),
                                      points.GetItem(2).GetPosition());
            // The sum of areas cannot replace this check, because the areas are signed. Fanned
            // from corner 0, the dart would give turns of -4 and 12, which still add up to the
            // expected area of 4; the negative turn is what gives the wrong cut away.
            EXPECT_GE(turn, 0.0) << c.label << ", triangle " << t;  // a straight corner gives a flat one
            area += turn / 2;
            for (int k = 0; k < 3; ++k) nodes.push_back(points.GetItem(k).GetIndex());
        }
        EXPECT_DOUBLE_EQ(area, c.area) << c.label;
        if (!c.expectedNodes.empty()) {
            EXPECT_EQ(nodes, c.expectedNodes) << c.label;
        }
    }
}

TEST(GeometryTest, CornersCarryTheMeshsNormalsAndUVsOrComputedNormals) {
    SceneBuilder scene;
    MeshData given = QuadMesh();
    // Node 1 alone has a tilted normal. Reading 0.6 back shows that the given normal reached its
    // own corner, since a normal computed from the flat quad would have a Y of 0.
    given.nodeNormals = {{0, 0, 1}, {0, 0.6, 0.8}, {0, 0, 1}, {0, 0, 1}};
    given.nodeUVs = {{0, 0, 0}, {0.25, 0, 0}, {0.25, 0.5, 0}, {0, 0.5, 0}};
    XSI::TriangleVertex second = AddMesh(scene, given).GetActivePrimitive().GetGeometry().GetTriangles()
                                     .GetItem(0).GetPoints().GetItem(1);
    EXPECT_EQ(second.GetPosition().GetX(), 1.0);
    EXPECT_EQ(second.GetNormal().GetY(), 0.6);
    EXPECT_EQ(second.GetUV().u, 0.25);

    // A cube's faces meet at 90 degrees, beyond the 60-degree discontinuity: flat normals.
    XSI::CTriangleRefArray cube = AddMesh(scene, CubeMesh(), "cube").GetActivePrimitive().GetGeometry().GetTriangles();
    ASSERT_EQ(cube.GetCount(), 12);
    // Each quad gives two triangles, so triangle 2 is the first one of the second face. A normal
    // smoothed over the three faces at this corner would have an X of about -0.577 instead of 0.
    XSI::TriangleVertex corner = cube.GetItem(2).GetPoints().GetItem(0);  // a node of the +Z face
    EXPECT_DOUBLE_EQ(corner.GetNormal().GetZ(), 1.0);
    EXPECT_DOUBLE_EQ(corner.GetNormal().GetX(), 0.0);
    EXPECT_EQ(corner.GetUV().u, 0.0);  // no UVs

    // Two quads folded by 20 degrees share a smooth normal along the fold.
    MeshData fold;
    // The second quad leaves the shared edge along (k, 0, s), a unit vector, so it stays a unit
    // square. The face normals are (0, 0, 1) and (-s, 0, k); halfway between them lies about
    // (-0.174, 0, 0.985), which is why X is expected below 0.
    const double s = std::sin(20 * M_PI / 180), k = std::cos(20 * M_PI / 180);
    fold.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1 + k, 0, s}, {1 + k, 1, s}};
    fold.polygonSizes = {4, 4};
    fold.polygonVertices = {0, 1, 2, 3, 1, 4, 5, 2};
    XSI::CTriangleRefArray folded = AddMesh(scene, fold, "fold").GetActivePrimitive().GetGeometry().GetTriangles();
    CVector3 left = folded.GetItem(0).GetPoints().GetItem(1).GetNormal();   // node 1: vertex 1 of the first quad
    CVector3 right = folded.GetItem(2).GetPoints().GetItem(0).GetNormal();  // node 4: vertex 1 of the second
    EXPECT_NEAR(left.GetX(), right.GetX(), 1e-12);
    EXPECT_NEAR(left.GetZ(), right.GetZ(), 1e-12);
    EXPECT_NEAR(left.GetLength(), 1.0, 1e-12);
    EXPECT_LT(left.GetX(), 0.0);  // tilted halfway between the two faces
}

// A triangle names the vertices at its corners: corners of two polygons that meet at a vertex
// are nodes of their own, with the vertex's index and position.
TEST(GeometryTest, TrianglesNameTheVerticesAtTheirCorners) {
    SceneBuilder scene;
    MeshData fold;
    fold.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 1}, {2, 1, 1}};
    fold.polygonSizes = {4, 4};
    // Two quads make 8 nodes over 6 vertices. Vertex 1 is node 1 in the first quad and node 4 in
    // the second; vertex 2 is node 2 and node 7.
    fold.polygonVertices = {0, 1, 2, 3, 1, 4, 5, 2};
    XSI::CTriangleRefArray triangles = AddMesh(scene, fold).GetActivePrimitive().GetGeometry().GetTriangles();
    ASSERT_EQ(triangles.GetCount(), 4);
    std::vector<int32_t> vertices, nodes;
    for (int t = 0; t < triangles.GetCount(); ++t) {
        const XSI::CLongArray indices = triangles.GetItem(t).GetIndexArray();
        ASSERT_EQ(indices.GetCount(), 3);
        const XSI::CTriangleVertexRefArray points = triangles.GetItem(t).GetPoints();
        for (int k = 0; k < 3; ++k) {
            vertices.push_back(indices[k]);
            nodes.push_back(points.GetItem(k).GetIndex());
            const XSI::host::Vec3& position = fold.positions[static_cast<size_t>(indices[k])];
            EXPECT_EQ(points.GetItem(k).GetPosition().GetX(), position[0]);
            EXPECT_EQ(points.GetItem(k).GetPosition().GetZ(), position[2]);
        }
    }
    EXPECT_EQ(vertices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2}));
    // The second quad is fanned from its own first node: 4, 5, 6 and 4, 6, 7 stand for the
    // vertices 1, 4, 5 and 1, 5, 2 in the list above.
    EXPECT_EQ(nodes, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // A triangle that belongs to no mesh gives an empty index array, not three zeros.
    EXPECT_EQ(XSI::Triangle().GetIndexArray().GetCount(), 0);
}

TEST(GeometryTest, ObjectsWithoutAMeshHaveNoTriangles) {
    SceneBuilder scene;
    ObjectId empty = scene.AddObject(scene.Root(), "empty", "polymsh");
    ObjectId null = scene.AddObject(scene.Root(), "null", "null");
    MeshData broken = QuadMesh();
    // One bad index empties the whole mesh: the triangle over the valid corners 0, 1 and 2 is not
    // expected either, and the accessor must give none when it subdivides.
    broken.polygonVertices[3] = 9;  // no such vertex
    XSI::X3DObject brokenMesh = AddMesh(scene, broken, "broken");
    EXPECT_EQ(XSI::X3DObject(scene.Ref(empty)).GetActivePrimitive().GetGeometry().GetTriangles().GetCount(), 0);
    EXPECT_FALSE(XSI::X3DObject(scene.Ref(null)).GetActivePrimitive().IsValid());
    // Callers may go on from the invalid primitive without a check; the count must then be 0.
    EXPECT_EQ(XSI::X3DObject(scene.Ref(null)).GetActivePrimitive().GetGeometry().GetTriangles().GetCount(), 0);
    EXPECT_EQ(brokenMesh.GetActivePrimitive().GetGeometry().GetTriangles().GetCount(), 0);
    EXPECT_EQ(PolygonMeshOf(brokenMesh).GetGeometryAccessor(XSI::siConstructionModeDefault, XSI::siCatmullClark, 2)
                  .GetTriangleCount(), 0);
    EXPECT_FALSE(PolygonMeshOf(XSI::X3DObject(scene.Ref(null))).GetGeometryAccessor().IsValid());
}

TEST(GeometryTest, MaterialsCurrentUVIsTheObjectsUVProjection) {
    SceneBuilder scene;
    XSI::X3DObject mapped = AddMesh(scene, CubeMesh(true), "mapped");
    XSI::X3DObject plain = AddMesh(scene, CubeMesh(), "plain");
    scene.Activate();
    XSI::ClusterProperty uv = mapped.GetMaterial().GetCurrentUV();
    EXPECT_TRUE(uv.IsValid());
    EXPECT_EQ(uv.GetValueSize(), 3);
    // There is one element per node, 6 faces x 4 corners = 24, and three values for each, so 72
    // floats in all. values[3] is therefore the u of the second node.
    EXPECT_EQ(uv.GetElementCount(), 24);
    XSI::CFloatArray values;
    ASSERT_TRUE(uv.GetValues(values).Succeeded());
    ASSERT_EQ(values.GetCount(), 72);
    EXPECT_EQ(values[3], 1.0f);  // second node: (1, 0, 0)

    // The same material on an object without UVs, or taken from the library, has none.
    EXPECT_EQ(plain.GetMaterial().GetCurrentUV().GetValueSize(), -1);
    EXPECT_FALSE(plain.GetMaterial().GetCurrentUV().IsValid());
    EXPECT_EQ(XSI::Material(scene.Ref(scene.DefaultMaterial())).GetCurrentUV().GetValueSize(), -1);
}

struct LevelCase {
    int level;
    int vertices, triangles;
};

// Catmull-Clark makes every face four quads per level and keeps a closed cube closed:
// 6 x 4^L quads, 2 triangles each, and (Euler) 6 x 4^L + 2 vertices.
TEST(GeometryTest, AccessorSubdividesTheCubeLevelByLevel) {
    SceneBuilder scene;
    XSI::PolygonMesh cube = PolygonMeshOf(AddMesh(scene, CubeMesh(true)));
    // At level 2 there are 6 x 16 = 96 quads, hence 192 triangles and 98 vertices. Level 0 is the
    // cube as given.
    const LevelCase cases[] = {{0, 8, 12}, {1, 26, 48}, {2, 98, 192}, {3, 386, 768}};
    for (const LevelCase& c : cases) {
        XSI::CGeometryAccessor accessor =
            cube.GetGeometryAccessor(XSI::siConstructionModeDefault, XSI::siCatmullClark, c.level, false, true, 60.0);
        EXPECT_EQ(accessor.GetVertexCount(), c.vertices) << "level " << c.level;
        EXPECT_EQ(accessor.GetTriangleCount(), c.triangles) << "level " << c.level;
        // Each quad has four nodes of its own and two triangles, so there are twice as many nodes
        // as triangles: 96 for 48 at level 1.
        EXPECT_EQ(accessor.GetNodeCount(), c.triangles * 2) << "level " << c.level;

        XSI::CDoubleArray positions;
        XSI::CFloatArray normals;
        // The two index arrays run in parallel: entry k of each describes the same triangle
        // corner, one pointing into the positions and the other into the normals and UVs.
        XSI::CLongArray vertexIndices, nodeIndices;
        ASSERT_TRUE(accessor.GetVertexPositions(positions).Succeeded());
        ASSERT_TRUE(accessor.GetNodeNormals(normals).Succeeded());
        ASSERT_TRUE(accessor.GetTriangleVertexIndices(vertexIndices).Succeeded());
        ASSERT_TRUE(accessor.GetTriangleNodeIndices(nodeIndices).Succeeded());
        EXPECT_EQ(positions.GetCount(), 3 * c.vertices);
        EXPECT_EQ(normals.GetCount(), 3 * accessor.GetNodeCount());
        EXPECT_EQ(vertexIndices.GetCount(), 3 * c.triangles);
        EXPECT_EQ(nodeIndices.GetCount(), 3 * c.triangles);
        // The set drops repeated indices, so a vertex that no triangle uses would leave it smaller
        // than the vertex count.
        std::set<int32_t> used(vertexIndices.GetArray(), vertexIndices.GetArray() + vertexIndices.GetCount());
        EXPECT_EQ(static_cast<int>(used.size()), c.vertices) << "every vertex is in a triangle";

        std::vector<XSI::ClusterProperty> uvSets = accessor.GetUVs();
        ASSERT_EQ(uvSets.size(), 1u);
        XSI::CFloatArray uvs;
        ASSERT_TRUE(uvSets[0].GetValues(uvs).Succeeded());
        EXPECT_EQ(uvs.GetCount(), 3 * accessor.GetNodeCount());
    }
    // A mesh without UVs gives an empty list, not a set filled with zeros.
    EXPECT_TRUE(PolygonMeshOf(AddMesh(scene, CubeMesh(), "plain")).GetGeometryAccessor(
        XSI::siConstructionModeDefault, XSI::siCatmullClark, 1).GetUVs().empty());
}

// A subdivided quad: its corners and outline stay, the centre and the UVs are refined with it.
TEST(GeometryTest, AccessorRefinesPositionsAndUVsOfAQuad) {
    SceneBuilder scene;
    MeshData quad = QuadMesh();
    quad.nodeUVs = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    XSI::CGeometryAccessor accessor = PolygonMeshOf(AddMesh(scene, quad))
                                          .GetGeometryAccessor(XSI::siConstructionModeDefault, XSI::siCatmullClark, 1);
    // One level gives 4 corners, 4 edge midpoints and 1 centre, so 9 vertices, and 4 quads of two
    // triangles each.
    ASSERT_EQ(accessor.GetVertexCount(), 9);
    ASSERT_EQ(accessor.GetTriangleCount(), 8);
    XSI::CDoubleArray positions;
    accessor.GetVertexPositions(positions);
    XSI::CFloatArray uvs;
    accessor.GetUVs()[0].GetValues(uvs);
    XSI::CLongArray vertexIndices, nodeIndices;
    accessor.GetTriangleVertexIndices(vertexIndices);
    accessor.GetTriangleNodeIndices(nodeIndices);
    std::set<std::pair<double, double>> corners;
    int centres = 0;
    for (int k = 0; k < vertexIndices.GetCount(); ++k) {
        const double x = positions[3 * vertexIndices[k]], y = positions[3 * vertexIndices[k] + 1];
        const float u = uvs[3 * nodeIndices[k]], v = uvs[3 * nodeIndices[k] + 1];
        // In the input u equals x and v equals y at each corner, so the two must still agree after
        // refinement, for example (0.5, 0) at the middle of the lower edge. The UVs are floats,
        // hence the tolerance.
        EXPECT_NEAR(u, x, 1e-6) << "the UVs follow the square";
        EXPECT_NEAR(v, y, 1e-6);
        // The comparison is exact: a corner that smoothing had pulled inwards would not be
        // counted, and the set would hold fewer than four.
        if ((x == 0 || x == 1) && (y == 0 || y == 1)) corners.insert({x, y});
        // This counts triangle corners, not vertices. Several triangles meet at the centre and
        // their number depends on how the quads are cut, so the test asks just for more than 0.
        centres += std::fabs(x - 0.5) < 1e-12 && std::fabs(y - 0.5) < 1e-12 ? 1 : 0;
    }
    EXPECT_EQ(corners.size(), 4u);  // the corners stay where they were
    EXPECT_GT(centres, 0);
}

// Node normals split where faces meet at more than the discontinuity angle; without the
// discontinuity they are smooth.
TEST(GeometryTest, AccessorNormalsSplitAtTheDiscontinuityAngle) {
    SceneBuilder scene;
    XSI::PolygonMesh cube = PolygonMeshOf(AddMesh(scene, CubeMesh()));
    // Gathers the different normals seen by the triangle corners at vertex 0, which is (-1, -1,
    // -1) and belongs to three faces. At level 0 the cube is not refined, so the face angles stay
    // at 90 degrees.
    auto distinctNormalsAtVertex0 = [&](bool useDiscontinuity) {
        XSI::CGeometryAccessor accessor = cube.GetGeometryAccessor(XSI::siConstructionModeDefault,
                                                                   XSI::siCatmullClark, 0, false, useDiscontinuity, 60.0);
        XSI::CFloatArray normals;
        XSI::CLongArray vertexIndices, nodeIndices;
        accessor.GetNodeNormals(normals);
        accessor.GetTriangleVertexIndices(vertexIndices);
        accessor.GetTriangleNodeIndices(nodeIndices);
        std::set<std::vector<float>> distinct;
        for (int k = 0; k < vertexIndices.GetCount(); ++k) {
            if (vertexIndices[k] != 0) continue;
            const float* n = normals.GetArray() + 3 * nodeIndices[k];
            EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 1e-6f);
            distinct.insert({n[0], n[1], n[2]});
        }
        return distinct;
    };
    // With 60 degrees as the limit the three faces stay apart, each with its own normal along -X,
    // -Y or -Z. Triangles of the same face add nothing new to the set.
    EXPECT_EQ(distinctNormalsAtVertex0(true).size(), 3u);
    std::set<std::vector<float>> smooth = distinctNormalsAtVertex0(false);
    // The set compares floats exactly, so the smooth normals of the three nodes must be equal to
    // the last bit, not merely close. They point along (-1, -1, -1), which gives -1 / sqrt(3) for
    // each part.
    ASSERT_EQ(smooth.size(), 1u);
    EXPECT_NEAR(smooth.begin()->at(0), -1 / std::sqrt(3.0f), 1e-6f);
}

}  // namespace
