#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "body_test_support.h"
#include "export/common/export_in_progress.h"
#include "export/common/file_system.h"
#include "export/common/side_file_reuse.h"
#include "export/common/transforms.h"
#include "geometry/generated_uvs.h"
#include "geometry/mesh_export.h"
#include "geometry/mesh_reading.h"
#include "geometry/obj_side_file.h"
#include "mesh_scene.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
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

            MeshSideFile file{path, "obj", true, c.name, ""};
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

// The parts of the scene that one mesh's side file depends on.
struct ChangedMesh {
    XSI::host::SceneBuilder& scene;
    ObjectId mesh, approximation, plain, brushed;
};

struct ChangeCase {
    const char* name;
    // Puts one thing that decides the mesh's side file in its changed state (on) or back.
    std::function<void(const ChangedMesh& m, bool on)> change;
};

// A cube that the position case changes by one vertex.
XSI::host::MeshData CubeWithCorner(bool moved) {
    XSI::host::MeshData cube = CubeMesh(true);
    if (moved) cube.positions[6] = {1, 1, 1.5};
    return cube;
}

// Whatever decides a side file, changed alone between two frames, makes the later frame write a
// file of its own, which then serves the frames after it: the transformation, the mesh's
// arrays, each switch and setting that the file is written with. In every format, so that a
// digest that left out a setting of one writer shows.
TEST_F(MeshSideFileTest, AChangeOfWhatDecidesTheFileAloneWritesItAgain) {
    const ChangeCase cases[] = {
        {"rotation",
         [](const ChangedMesh& m, bool on) { m.scene.SetSRT(m.mesh, {1, 1, 1}, {0, on ? 30.0 : 0.0, 0}, {}); }},
        {"scaling", [](const ChangedMesh& m, bool on) { m.scene.SetSRT(m.mesh, {1, on ? 2.0 : 1.0, 1}, {}, {}); }},
        {"position", [](const ChangedMesh& m, bool on) { m.scene.SetMesh(m.mesh, CubeWithCorner(on)); }},
        {"normals", [](const ChangedMesh&, bool on) { Settings().smooth_mesh = on; }},
        {"level",
         [](const ChangedMesh& m, bool on) {
             m.scene.SetParameter(m.approximation, "gapproxmordrsl", XSI::CValue(on ? 1 : 0), XSI::CValue::siInt4);
         }},
        {"anisotropic",
         [](const ChangedMesh& m, bool on) { m.scene.AssignMaterial(m.mesh, on ? m.brushed : m.plain); }},
    };
    const ObjectId plain = scene_.AddMaterial("Plain");
    const ObjectId brushed = AnisotropicMaterial();
    std::vector<ChangedMesh> meshes;
    for (const ChangeCase& c : cases) {
        // Without UVs, so that generated ones show; the position case's cube has them.
        const ObjectId mesh = AddMesh(c.name, std::string(c.name) == "position" ? CubeWithCorner(false) : CubeMesh());
        meshes.push_back({scene_, mesh, Subdivide(mesh, 0), plain, brushed});
        scene_.AssignMaterial(mesh, plain);
    }
    Prepare();
    struct Format {
        const char* extension;
        bool ply, binary;
    };
    for (const Format format : {Format{"obj", false, false}, Format{"ply", true, false}, Format{"ply", true, true}}) {
        Settings().bplymesh = format.ply;
        Settings().bplybinary = format.binary;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string name = cases[i].name;
            SCOPED_TRACE(name + " " + format.extension + (format.binary ? " binary" : ""));
            const XSI::X3DObject mesh(scene_.Ref(meshes[i].mesh));
            SideFileReuse frames;
            FileSystem files;
            auto frame = [&](int number) {
                State().sceneFilePath = temp_ / ("scene_" + std::to_string(number) + ".xml");
                std::string shape;
                {
                    ExportInProgress run(files, &frames, 1);
                    shape = ExportMeshShape(mesh);
                    run.files.Commit(&run.workers);
                }
                frames.EndFrame(true);
                return shape;
            };
            auto file = [&](int number) {
                return "scene_" + std::to_string(number) + "_" + name + "." + format.extension;
            };
            frame(1);
            EXPECT_NE(frame(2).find("\"" + file(1) + "\""), std::string::npos) << "nothing has changed yet";
            cases[i].change(meshes[i], true);
            EXPECT_NE(frame(3).find("\"" + file(3) + "\""), std::string::npos);
            EXPECT_NE(ReadFile(temp_ / file(3)), ReadFile(temp_ / file(1))) << "the change changes the file";
            EXPECT_NE(frame(4).find("\"" + file(3) + "\""), std::string::npos);
            cases[i].change(meshes[i], false);
        }
    }
}

struct SayingCase {
    const char* name;
    int level;
    bool ply, uvs;
};

// A frame whose side file an earlier frame wrote says what a frame that writes it says (but the
// note that the OBJ file was written): the reading's counts, the UV projection, the indexed
// form's UV sets, the warning of generated UVs.
TEST_F(MeshSideFileTest, AFrameThatNamesAnEarlierFileSaysWhatItsReadingSays) {
    const SayingCase cases[] = {
        {"triangles_obj", 0, false, true},   {"triangles_ply", 0, true, false},
        {"indexed_obj", 1, false, true},     {"indexed_ply", 1, true, true},
        {"indexed_obj_bare", 1, false, false},
    };
    const ObjectId brushed = AnisotropicMaterial();
    std::vector<ObjectId> meshes;
    for (const SayingCase& c : cases) {
        meshes.push_back(AddMesh(c.name, CubeMesh(c.uvs)));
        Subdivide(meshes.back(), c.level);
        if (!c.uvs) scene_.AssignMaterial(meshes.back(), brushed);
    }
    Prepare();
    Settings().smooth_mesh = false;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Settings().bplymesh = cases[i].ply;
        const XSI::X3DObject mesh(scene_.Ref(meshes[i]));
        SideFileReuse frames;
        FileSystem files;
        auto said = [&](int number) {
            XSI::host::ClearLog();
            State().sceneFilePath = temp_ / ("scene_" + std::to_string(number) + ".xml");
            {
                ExportInProgress run(files, &frames, 1);
                ExportMeshShape(mesh);
                run.files.Commit(&run.workers);
            }
            frames.EndFrame(true);
            std::vector<std::string> messages;
            for (const XSI::host::LogEntry& entry : XSI::host::LogEntries()) {
                if (entry.text.rfind(" Geometry file data writed", 0) != 0) messages.push_back(entry.text);
            }
            return messages;
        };
        const std::vector<std::string> first = said(1);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(said(2), first);
        EXPECT_FALSE(fs::exists(temp_ / ("scene_2_" + std::string(cases[i].name) + (cases[i].ply ? ".ply" : ".obj"))));
    }
}

}  // namespace
}  // namespace ostrake::testing
