#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "body_test_support.h"
#include "export/common/transforms.h"
#include "geometry/generated_uvs.h"
#include "geometry/mesh_reading.h"
#include "geometry/obj_side_file.h"
#include "mesh_scene.h"
#include "xsi_geometry.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::host::ObjectId;

// The whole mesh read from the host at once, with normals and UVs (generated ones from the box
// of every position): what a side file holds however it was read.
CornerMesh WholeMesh(const XSI::X3DObject& object, bool generated) {
    const XSI::CTriangleRefArray triangles = object.GetActivePrimitive().GetGeometry().GetTriangles();
    const XSI::MATH::CTransformation global = GlobalTransformation(object);
    CornerMesh mesh;
    ReadCorners(triangles, 0, triangles.GetCount(), global, NormalTransform(global), {true, true, !generated}, mesh);
    if (generated) {
        GeneratedMapping mapping;
        mapping.Include(mesh.positions);
        mapping.Fix();
        GenerateCornerUVs(mapping, mesh);
    }
    return mesh;
}

struct ReadingCase {
    const char* name;
    int quads;
    bool generated;
    size_t objPasses;  // passes over the host for OBJ: 1 (read once) or 3 (once per kind of line)
};

class MeshSideFileTest : public MeshSceneTest {};

// A mesh whose normals and UVs fit in what may be held is read from the host once, a larger one
// once per kind of line; UVs are the host's, or generated from the box of every position. The
// side file is the one that a single read of the whole mesh gives, in either format.
TEST_F(MeshSideFileTest, ASideFileIsTheSameHoweverItsMeshIsRead) {
    const ReadingCase cases[] = {
        {"small", 20, false, 1},
        {"large", 190, false, 3},
        {"small_generated", 20, true, 1},
        {"large_generated", 190, true, 3},
    };
    const ObjectId brushed = AnisotropicMaterial();
    std::vector<ObjectId> sheets;
    for (const ReadingCase& c : cases) {
        sheets.push_back(AddMesh(c.name, WavySheet(c.quads, !c.generated)));
        scene_.SetSRT(sheets.back(), {1, 2, 0.5}, {10, 30, -20}, {1, -2, 3});
        if (c.generated) scene_.AssignMaterial(sheets.back(), brushed);
    }
    Prepare();
    Set("smooth_mesh", true);
    for (bool ply : {false, true}) {
        Set("bplymesh", ply);
        Press("export_vel");
        for (size_t i = 0; i < std::size(cases); ++i) {
            const ReadingCase& c = cases[i];
            SCOPED_TRACE(std::string(c.name) + (ply ? " PLY" : " OBJ"));
            const XSI::X3DObject object(scene_.Ref(sheets[i]));
            const CornerMesh whole = WholeMesh(object, c.generated);
            const std::string path = temp_ / ("scene_" + std::string(c.name) + (ply ? ".ply" : ".obj"));
            const std::string expected =
                ply ? PlyHeader(whole.triangleCount * 3, whole.triangleCount, true, true) +
                          BodyText([&](BodyWriter& out) { BuildPlyBody(whole, true, true, out); })
                    : ObjHeader(path) + BodyText([&](BodyWriter& out) { BuildObjBody(whole, true, true, out); });
            EXPECT_TRUE(ReadFile(path) == expected) << "the file differs from a single read of the mesh";

            MeshSideFile file{path, "obj", true, c.name, "", SideFileDigest(nullptr, object, "")};
            const MeshContent content{MeshForm::kTriangles, true, true, whole.triangleCount * int64_t{3},
                                      whole.triangleCount};
            EXPECT_EQ(ObjSideFile(file).Passes(content).size(), c.objPasses);
        }
    }
}

struct FrameCase {
    const char* name;
    int level;
    bool moves;
};

// In an animation export a mesh whose side file would hold the same bytes as the last frame's is
// not written again, in both forms and every format: the frame's shape names the earlier file
// (which, for OBJ, keeps naming its own MTL). A mesh that moves is written for every frame.
TEST_F(MeshSideFileTest, AnUnchangedMeshIsWrittenOnceInAnAnimation) {
    const FrameCase cases[] = {
        {"still", 0, false},
        {"still_subdivided", 1, false},
        {"mover", 0, true},
        {"mover_subdivided", 1, true},
    };
    for (const FrameCase& c : cases) {
        const ObjectId mesh = AddMesh(c.name, CubeMesh(true));
        if (c.level > 0) Subdivide(mesh, c.level);
        if (!c.moves) continue;
        XSI::host::LocalTransform motion;
        motion.translation[0].keys = {{1, 0}, {2, 3}};
        scene_.SetTransform(mesh, motion);
    }
    scene_.SetPlayControl(1, 2, 1);
    Prepare();
    struct Format {
        std::string extension;
        bool binary;
    };
    for (const Format& format : {Format{"obj", false}, Format{"ply", false}, Format{"ply", true}}) {
        const std::string& extension = format.extension;
        Set("bplymesh", extension == "ply");
        Set("bplybinary", format.binary);
        for (const std::string& entry : FolderEntries(temp_.Path())) fs::remove_all(temp_.Path() / entry);
        Press("export_ani");
        const std::string secondFrame = ReadFile(temp_ / "scene_2.xml");
        for (const FrameCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + extension + (format.binary ? " binary" : ""));
            const std::string first = "scene_1_" + std::string(c.name) + "." + extension;
            const std::string second = "scene_2_" + std::string(c.name) + "." + extension;
            ASSERT_TRUE(fs::exists(temp_ / first));
            EXPECT_EQ(fs::exists(temp_ / second), c.moves);
            EXPECT_NE(secondFrame.find("value=\"" + (c.moves ? second : first) + "\""), std::string::npos);
            if (extension == "obj") {
                EXPECT_EQ(fs::exists(temp_ / ("scene_2_" + std::string(c.name) + ".mtl")), c.moves);
            }
        }
    }
}

}  // namespace
}  // namespace ostrake::testing
