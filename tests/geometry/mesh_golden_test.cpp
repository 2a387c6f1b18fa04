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

// A plate of 4 by 2 (two quads) lying in the XZ plane, without texture coordinates, under an
// anisotropic material: its generated coordinates run along x (4 long) and z (2 long).
TEST_F(MeshGoldenTest, GeneratedTextureCoordinatesUnderAnAnisotropicMaterial) {
    XSI::host::MeshData strip;
    strip.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
    strip.polygonSizes = {4, 4};
    strip.polygonVertices = {0, 1, 4, 5, 1, 2, 3, 4};
    XSI::host::ObjectId plate = AddMesh("plate", strip);
    scene_.SetSRT(plate, {2, 2, 1}, {90, 0, 0}, {-1, 0.5, 0});
    XSI::host::ObjectId brushed = scene_.AddMaterial("Brushed");
    XSI::host::ObjectId metal = scene_.AddShader(brushed, "Metal", "Velorin.vel_dielectric.1.0");
    scene_.SetParameter(metal, "rough", true);
    scene_.SetParameter(metal, "distrib", 3);
    scene_.SetParameter(metal, "alphaU", 0.05);
    scene_.SetParameter(metal, "alphaV", 0.3);
    scene_.AssignMaterial(plate, brushed);
    Export();
    EXPECT_TRUE(MatchesGolden(Side("scene_plate.obj"), "mesh-generated-uvs/scene_plate.obj"));
}

}  // namespace
}  // namespace ostrake::testing
