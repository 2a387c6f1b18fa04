#include <gtest/gtest.h>

#include "mesh_scene.h"

namespace ostrake::testing {
namespace {

// Whole side files of small meshes.
class MeshGoldenTest : public MeshSceneTest {
protected:
    // A quad with its own normals and UVs, turned a quarter about X and lifted by one.
    XSI::host::ObjectId AddTurnedQuad() {
        XSI::host::MeshData quad = QuadMesh();
        quad.nodeNormals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        quad.nodeUVs = {{0, 0, 0}, {0.5, 0, 0}, {0.5, 0.25, 0}, {0, 0.25, 0}};
        XSI::host::ObjectId object = AddMesh("quad", quad);
        scene_.SetSRT(object, {1, 1, 1}, {90, 0, 0}, {0, 1, 0});
        return object;
    }
};

TEST_F(MeshGoldenTest, TriangleFormObj) {
    AddTurnedQuad();
    Prepare();
    Set("smooth_mesh", true);
    Press("export_vel");
    EXPECT_TRUE(MatchesGolden(Side("scene_quad.obj"), "mesh-obj-triangles/scene_quad.obj"));
    EXPECT_TRUE(MatchesGolden(Side("scene_quad.mtl"), "mesh-obj-triangles/scene_quad.mtl"));
}

TEST_F(MeshGoldenTest, IndexedFormObjAndPly) {
    Subdivide(AddTurnedQuad(), 1);
    Prepare();
    Set("smooth_mesh", true);
    Press("export_vel");
    EXPECT_TRUE(MatchesGolden(Side("scene_quad.obj"), "mesh-indexed/scene_quad.obj"));
    Set("bplymesh", true);
    Press("export_vel");
    EXPECT_TRUE(MatchesGolden(Side("scene_quad.ply"), "mesh-indexed/scene_quad.ply"));
}

}  // namespace
}  // namespace ostrake::testing
