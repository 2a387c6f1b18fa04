#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "body_test_support.h"
#include "export/driver/export_driver.h"
#include "mesh_scene.h"
#include "plugin/state/run_state.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::host::MeshData;
using XSI::host::ObjectId;

std::string ShapeText(const std::string& type, const std::string& file, const std::string& material) {
    return "\n<shape type=\"" + type + "\">\n   <string name=\"filename\" value=\"" + file + "\"/>\n   <ref id=\"" +
           material + "\"/>\n</shape>\n";
}

// The messages that the mesh export logs, in order.
std::vector<std::string> MeshMessages(const std::vector<std::string>& messages) {
    static const char* const kPrefixes[] = {"Size of UV Array: ", "UV Projection is applied to material",
                                            "Number of Vertex: ", "Number of Triangles or faces: ",
                                            " Number of UVs: ", " Number of UVs(after): ", "Sin normales y con UV ON"};
    std::vector<std::string> found;
    for (const std::string& message : messages) {
        for (const char* prefix : kPrefixes) {
            if (message.rfind(prefix, 0) == 0) found.push_back(message);
        }
    }
    return found;
}

class MeshExportTest : public MeshSceneTest {};

TEST_F(MeshExportTest, ShapeNamesTheSideFileBesideTheSceneAndTheMaterial) {
    ObjectId cube = AddMesh("cube", CubeMesh());
    scene_.AssignMaterial(cube, scene_.AddMaterial("Red"));
    Export();
    EXPECT_EQ(Shapes(), ShapeText("obj", "scene_cube.obj", "Red"));
    EXPECT_TRUE(fs::exists(temp_ / "scene_cube.obj"));
    EXPECT_TRUE(fs::exists(temp_ / "scene_cube.mtl"));

    fs::remove(temp_ / "scene_cube.mtl");
    Set("bplymesh", true);
    Export();
    EXPECT_EQ(Shapes(), ShapeText("ply", "scene_cube.ply", "Red"));
    EXPECT_TRUE(Side("scene_cube.ply").starts_with("ply\n"));
    EXPECT_FALSE(fs::exists(temp_ / "scene_cube.mtl"));  // no companion for PLY
}

// The stem is the scene path without its file name's extension: a "." of a folder never counts.
TEST_F(MeshExportTest, SideFilesTakeTheScenesStemNeverCutAtAFolder) {
    AddMesh("cube", CubeMesh());
    Prepare();
    fs::create_directories(temp_.Path() / "out.d");
    Set("fileExport", XSI::CString(temp_ / "out.d/scene"));
    Press("export_vel");
    EXPECT_TRUE(fs::exists(temp_ / "out.d/scene_cube.obj"));
    EXPECT_NE(ReadFile(temp_ / "out.d/scene").find("value=\"scene_cube.obj\""), std::string::npos);
    EXPECT_NE(Side("out.d/scene_cube.obj").find("mtllib scene_cube.mtl\n"), std::string::npos);
}

// Names that would leave the folder or clash are made safe and unique within one export; each
// mesh gets its own file and the scene names the file written. The next export starts afresh.
TEST_F(MeshExportTest, MeshesNamedAlikeOrLikePathsEachGetTheirOwnFileInTheScenesFolder) {
    const std::pair<const char*, int> meshes[] = {{"cube", 1}, {"cube", 2}, {"../x", 3}, {"a:b\\c", 4},
                                                  {"..", 5},   {"cube_2", 6}};
    for (const auto& [name, polygons] : meshes) {
        MeshData mesh;
        mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        for (int p = 0; p < polygons; ++p) {
            mesh.polygonSizes.push_back(3);
            mesh.polygonVertices.insert(mesh.polygonVertices.end(), {0, 1, 2});
        }
        // The second "cube" sits in a model, as meshes of one name do in the host.
        AddMesh(name, mesh, polygons == 2 ? scene_.AddObject(scene_.Root(), "model", "#model") : XSI::host::kNoObject);
    }
    const std::vector<std::string> files = {"scene_cube.obj",   "scene_cube_2.obj", "scene_.._x.obj",
                                            "scene_a_b_c.obj",  "scene__.obj",      "scene_cube_2_2.obj"};
    for (int round = 0; round < 2; ++round) {
        Export();
        std::string expected;
        for (const std::string& file : files) expected += ShapeText("obj", file, "Scene_Material");
        // The model becomes a group whose child names the file that the mesh section wrote.
        expected += "\n<shape type=\"shapegroup\" id=\"model\">\n" + ShapeText("obj", files[1], "Scene_Material") +
                    "\n</shape> <!-- End Group: model -->\n";
        EXPECT_EQ(Shapes(), expected) << "export " << round;
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(LinesStarting(Side(files[i]), "f").size(), static_cast<size_t>(meshes[i].second)) << files[i];
        }
    }
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(temp_.Path())) written.insert(entry.path().filename().string());
    EXPECT_EQ(written.size(), 1 + 2 * files.size());  // the scene, and an OBJ and an MTL per mesh
    EXPECT_FALSE(fs::exists(temp_.Path().parent_path() / "x.obj"));
}

TEST_F(MeshExportTest, OverGeoWritesTheSameShapeAndTouchesNoFile) {
    AddMesh("cube", CubeMesh(true));
    Export();
    const std::string shapes = Shapes();
    WriteFile(temp_ / "scene_cube.obj", "earlier");
    fs::remove(temp_ / "scene_cube.mtl");
    Set("over_geo", true);
    XSI::host::ClearLog();
    Press("export_vel");
    EXPECT_EQ(Shapes(), shapes);
    EXPECT_EQ(Side("scene_cube.obj"), "earlier");
    EXPECT_FALSE(fs::exists(temp_ / "scene_cube.mtl"));
    EXPECT_EQ(MeshMessages(Messages()), std::vector<std::string>{});
}

// Every mesh decides on UVs afresh: one without a projection after one with is written without.
TEST_F(MeshExportTest, MessagesReportTheUVProjectionAndTheTriangulation) {
    AddMesh("mapped", CubeMesh(true));
    AddMesh("plain", QuadMesh());
    Export();
    EXPECT_EQ(MeshMessages(Messages(8)),
              (std::vector<std::string>{"Size of UV Array: 3", "UV Projection is applied to material",
                                        "Number of Vertex: 36", "Number of Triangles or faces: 12",
                                        "Size of UV Array: -1", "Number of Vertex: 6",
                                        "Number of Triangles or faces: 2"}));
    EXPECT_EQ(LinesStarting(Side("scene_mapped.obj"), "vt").size(), 36u);
    EXPECT_EQ(LinesStarting(Side("scene_plain.obj"), "vt").size(), 0u);
    EXPECT_EQ(LinesStarting(Side("scene_plain.obj"), "vn").size(), 0u);  // smooth_mesh is off
}

struct LevelCase {
    int level;
    size_t vertices, nodes, triangles;
};

// The accessor's refinement (6 x 4^L quads and 6 x 4^L + 2 vertices for the cube) makes the
// file, while the messages still report the unsubdivided triangulation.
TEST_F(MeshExportTest, SubdividedCubeIsWrittenFromTheAccessor) {
    ObjectId mapped = AddMesh("mapped", CubeMesh(true));
    ObjectId plain = AddMesh("plain", CubeMesh());
    XSI::host::ObjectId mappedLevel = Subdivide(mapped, 1);
    XSI::host::ObjectId plainLevel = Subdivide(plain, 1);
    Prepare();
    Set("smooth_mesh", true);
    for (const LevelCase& c : {LevelCase{1, 26, 96, 48}, LevelCase{2, 98, 384, 192}}) {
        scene_.SetParameter(mappedLevel, "gapproxmordrsl", XSI::CValue(c.level));
        scene_.SetParameter(plainLevel, "gapproxmordrsl", XSI::CValue(c.level));
        Set("bplymesh", false);
        XSI::host::ClearLog();
        Press("export_vel");
        const std::string obj = Side("scene_mapped.obj");
        EXPECT_EQ(LinesStarting(obj, "v").size(), c.vertices) << "level " << c.level;
        EXPECT_EQ(LinesStarting(obj, "vn").size(), c.nodes) << "level " << c.level;
        EXPECT_EQ(LinesStarting(obj, "vt").size(), c.nodes) << "level " << c.level;
        EXPECT_EQ(LinesStarting(obj, "f").size(), c.triangles) << "level " << c.level;
        EXPECT_EQ(LinesStarting(Side("scene_plain.obj"), "vt").size(), 0u);
        const std::vector<std::string> messages = MeshMessages(Messages(8));
        EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 6),
                  (std::vector<std::string>{"Size of UV Array: 3", "UV Projection is applied to material",
                                            "Number of Vertex: 36", "Number of Triangles or faces: 12",
                                            " Number of UVs: 3", " Number of UVs(after): 1"}));

        // PLY without normals: one row per vertex of the refinement, the accessor's triangles.
        Set("bplymesh", true);
        Set("smooth_mesh", false);
        Press("export_vel");
        const std::string ply = Side("scene_plain.ply");
        EXPECT_NE(ply.find("element vertex " + std::to_string(c.vertices) + "\n"), std::string::npos) << ply.substr(0, 300);
        EXPECT_NE(ply.find("element face " + std::to_string(c.triangles) + "\n"), std::string::npos);
        EXPECT_EQ(LinesStarting(ply, "3").size(), c.triangles);
        Set("smooth_mesh", true);
    }
}

TEST_F(MeshExportTest, IndexedFormWithUVsAndNoNormalsSaysSoOnce) {
    Subdivide(AddMesh("cube", CubeMesh(true)), 1);
    Export();
    EXPECT_EQ(CountLogged("Sin normales y con UV ON", 8), 1);
    EXPECT_EQ(LinesStarting(Side("scene_cube.obj"), "f")[0].find("//"), std::string::npos);
}

TEST_F(MeshExportTest, AMeshWithoutTrianglesWritesHeadersOnly) {
    scene_.AddObject(scene_.Root(), "empty", "polymsh");
    Export();
    EXPECT_EQ(Shapes(), ShapeText("obj", "scene_empty.obj", "Scene_Material"));
    EXPECT_EQ(Side("scene_empty.obj"), "# Ostrake exported  to OBJ format\nmtllib scene_empty.mtl\nusemtl basic\ns off\n");
    Set("bplymesh", true);
    Set("smooth_mesh", true);
    Press("export_vel");
    const std::string ply = Side("scene_empty.ply");
    EXPECT_NE(ply.find("element vertex 0\n"), std::string::npos);
    EXPECT_NE(ply.find("element face 0\n"), std::string::npos);
    EXPECT_NE(ply.find("property float nz\n"), std::string::npos);
    EXPECT_TRUE(ply.ends_with("end_header\n"));
}

TEST_F(MeshExportTest, MtlIsNamedByItsBareFileNameAndWritingTwiceReplacesBothFiles) {
    ObjectId cube = AddMesh("cube", CubeMesh());
    Export();
    const std::string mtl =
        "# Ostrake exported to MTL\nnewmtl basic\nKa 1.0 1.0 1.0\nKd 1.0 1.0 1.0\nKs 0.33 0.33 0.52\nillum 5\nNs 50.0\n";
    EXPECT_EQ(LinesOf(Side("scene_cube.obj"))[1], "mtllib scene_cube.mtl");
    EXPECT_EQ(Side("scene_cube.mtl"), mtl);

    scene_.SetMesh(cube, QuadMesh());
    WriteFile(temp_ / "scene_cube.mtl", mtl + "junk\n");
    Export();
    EXPECT_EQ(LinesStarting(Side("scene_cube.obj"), "v").size(), 6u);
    EXPECT_EQ(LinesStarting(Side("scene_cube.obj"), "f").size(), 2u);
    EXPECT_EQ(Side("scene_cube.mtl"), mtl);
}

struct NormalCase {
    const char* label;
    XSI::host::Vec3 scaling, rotation;
    XSI::host::Vec3 normal, expected;
};

// Normals go by the inverse transpose of the global 3 x 3 part, renormalised, so they stay
// perpendicular to the surface under non-uniform scale.
TEST_F(MeshExportTest, NormalsAreCarriedIntoWorldSpace) {
    const double r = 1 / std::sqrt(2.0), a = 1 / std::sqrt(5.0);
    const NormalCase cases[] = {
        {"stretched along x", {2, 1, 1}, {0, 0, 0}, {r, r, 0}, {a, 2 * a, 0}},
        {"mirrored", {-1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
        {"quarter turn about z", {1, 1, 1}, {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"flattened", {1, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}},
    };
    for (const NormalCase& c : cases) {
        MeshData mesh;
        mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.polygonSizes = {3};
        mesh.polygonVertices = {0, 1, 2};
        mesh.nodeNormals = {c.normal, c.normal, c.normal};
        ObjectId object = AddMesh(c.label, mesh);
        scene_.SetSRT(object, c.scaling, c.rotation, {0, 0, 0});
    }
    Prepare();
    Set("smooth_mesh", true);
    Press("export_vel");
    for (const NormalCase& c : cases) {
        const std::string obj = Side(std::string("scene_") + c.label + ".obj");
        std::istringstream vn(LinesStarting(obj, "vn")[0].substr(3));
        double x, y, z;
        vn >> x >> y >> z;
        EXPECT_NEAR(x, c.expected[0], 1e-15) << c.label;
        EXPECT_NEAR(y, c.expected[1], 1e-15) << c.label;
        EXPECT_NEAR(z, c.expected[2], 1e-15) << c.label;
    }
    EXPECT_EQ(LinesStarting(Side("scene_stretched along x.obj"), "v")[1], "v 2 0 0");  // positions too
}

// A frame export reads the subdivision level at that frame, like every other time-dependent value.
TEST_F(MeshExportTest, AnAnimatedSubdivisionLevelIsReadAtTheFrame) {
    ObjectId cube = AddMesh("cube", CubeMesh());
    scene_.SetAnimatedParameter(Subdivide(cube, 0), "gapproxmordrsl", {{1, 0}, {10, 1}});
    Prepare();
    for (const auto& [frame, vertices] : {std::pair{1, 36u}, std::pair{12, 26u}}) {
        State().exportTime = frame;
        ExportScene(frame);
        EXPECT_EQ(LinesStarting(Side("scene_" + std::to_string(frame) + "_cube.obj"), "v").size(), vertices)
            << "frame " << frame;
    }
}

// A side file that cannot be written is reported with its path; the other meshes and the scene
// file are still written, and the scene still names the file.
// A side file that cannot be written is reported and the export goes on with the others, but
// nothing of it is kept: all or nothing.
TEST_F(MeshExportTest, AFailedSideFileIsReportedAndNothingIsWritten) {
    AddMesh("a", CubeMesh());
    AddMesh("b", CubeMesh());
    fs::create_directories(temp_.Path() / "scene_a.obj");
    Export();
    EXPECT_EQ(Messages(2), std::vector<std::string>{"Cannot write file: " + (temp_ / "scene_a.obj") + ": Is a directory"});
    EXPECT_TRUE(Logged("Export failed: nothing was written", 4));
    EXPECT_TRUE(Logged("Number of Triangles or faces: 12", 8));  // b was read and formatted too
    EXPECT_EQ(FolderEntries(temp_.Path()), std::set<std::string>{"scene_a.obj"});
    EXPECT_FALSE(State().sceneWritten);
}

struct AnisotropyCase {
    const char* label;
    bool rough;
    int distrib;
    double alphaU, alphaV;
    bool generated;
};

// A mesh without texture coordinates gets generated ones exactly when its material is
// anisotropic: a rough dielectric with the "as" distribution and alphaU other than alphaV.
TEST_F(MeshExportTest, OnlyAnAnisotropicMaterialGivesGeneratedTextureCoordinates) {
    const AnisotropyCase cases[] = {
        {"anisotropic", true, 3, 0.1, 0.3, true},
        {"as with equal roughness", true, 3, 0.2, 0.2, false},
        {"isotropic distribution", true, 1, 0.1, 0.3, false},
        {"smooth", false, 3, 0.1, 0.3, false},
    };
    ObjectId plain = AddMesh("plain", CubeMesh());
    ObjectId mapped = AddMesh("mapped", CubeMesh(true));
    ObjectId brushed = scene_.AddMaterial("Brushed");
    ObjectId metal = scene_.AddShader(brushed, "Metal", "Velorin.vel_dielectric.1.0");
    scene_.AssignMaterial(plain, brushed);
    scene_.AssignMaterial(mapped, brushed);
    Prepare();
    for (const AnisotropyCase& c : cases) {
        scene_.SetParameter(metal, "rough", c.rough);
        scene_.SetParameter(metal, "distrib", c.distrib);
        scene_.SetParameter(metal, "alphaU", c.alphaU);
        scene_.SetParameter(metal, "alphaV", c.alphaV);
        XSI::host::ClearLog();
        Press("export_vel");
        const std::vector<std::string> uvs = LinesStarting(Side("scene_plain.obj"), "vt");
        EXPECT_EQ(uvs.size(), c.generated ? 36u : 0u) << c.label;
        EXPECT_EQ(Messages(XSI::siWarningMsg),
                  c.generated ? std::vector<std::string>{"Mesh plain: material Brushed is anisotropic and the mesh has "
                                                         "no texture coordinates; generated ones are written"}
                              : std::vector<std::string>{})
            << c.label;
        EXPECT_EQ(LinesStarting(Side("scene_mapped.obj"), "vt").size(), 36u) << c.label;
        EXPECT_EQ(LinesStarting(Side("scene_mapped.obj"), "vt")[2], "vt 1 1") << c.label;  // its own
    }
}

// Both forms and both formats carry the generated coordinates: the cube from -1 to 1 maps x
// and y to 0..1.
TEST_F(MeshExportTest, GeneratedTextureCoordinatesInEveryFormAndFormat) {
    ObjectId cube = AddMesh("cube", CubeMesh());
    ObjectId approximation = Subdivide(cube, 0);
    ObjectId brushed = scene_.AddMaterial("Brushed");
    ObjectId metal = scene_.AddShader(brushed, "Metal", "Velorin.vel_dielectric.1.0");
    scene_.SetParameter(metal, "rough", true);
    scene_.SetParameter(metal, "distrib", 3);
    scene_.SetParameter(metal, "alphaV", 0.4);
    scene_.AssignMaterial(cube, brushed);
    Prepare();
    for (int level : {0, 1}) {
        scene_.SetParameter(approximation, "gapproxmordrsl", XSI::CValue(level));
        Set("bplymesh", false);
        Press("export_vel");
        const std::string obj = Side("scene_cube.obj");
        double low[2] = {1e9, 1e9}, high[2] = {-1e9, -1e9};
        const std::vector<std::string> uvs = LinesStarting(obj, "vt");
        ASSERT_FALSE(uvs.empty()) << "level " << level;
        for (const std::string& line : uvs) {
            std::istringstream in(line.substr(3));
            double uv[2];
            in >> uv[0] >> uv[1];
            for (int i = 0; i < 2; ++i) {
                low[i] = std::min(low[i], uv[i]);
                high[i] = std::max(high[i], uv[i]);
            }
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(low[i], 0.0) << "level " << level;
            EXPECT_EQ(high[i], 1.0) << "level " << level;
        }
        EXPECT_NE(LinesStarting(obj, "f")[0].find('/'), std::string::npos) << "level " << level;

        Set("bplymesh", true);
        Press("export_vel");
        const std::string ply = Side("scene_cube.ply");
        EXPECT_NE(ply.find("property float u\nproperty float v\n"), std::string::npos) << "level " << level;
    }
}

// A mesh whose transformation carries a position past the largest double is left out with an
// error naming it; the other meshes and the scene are written.
TEST_F(MeshExportTest, AMeshWithANumberThatIsNotFiniteIsLeftOut) {
    ObjectId far = scene_.AddObject(scene_.Root(), "Far", "null");
    scene_.SetSRT(far, {1e308, 1e308, 1e308}, {0, 0, 0}, {0, 0, 0});
    ObjectId lost = AddMesh("lost", CubeMesh(), far);
    scene_.SetSRT(lost, {2, 2, 2}, {0, 0, 0}, {0, 0, 0});
    AddMesh("kept", QuadMesh());
    for (bool ply : {false, true}) {
        Prepare();
        Set("bplymesh", ply);
        Set("smooth_mesh", true);
        XSI::host::ClearLog();
        Press("export_vel");
        const std::string extension = ply ? ".ply" : ".obj";
        EXPECT_EQ(Shapes(), ShapeText(ply ? "ply" : "obj", "scene_kept" + extension, "Scene_Material")) << extension;
        EXPECT_FALSE(fs::exists(temp_ / ("scene_lost" + extension))) << extension;
        EXPECT_EQ(Messages(XSI::siErrorMsg),
                  std::vector<std::string>{
                      "Mesh lost is left out: a value of its transformation, geometry or parameters is not finite"});
    }
    Subdivide(lost, 1);
    Set("bplymesh", false);
    XSI::host::ClearLog();
    Press("export_vel");
    EXPECT_FALSE(fs::exists(temp_ / "scene_lost.obj"));
    EXPECT_EQ(Messages(XSI::siErrorMsg).size(), 1u);
}

// A subdivision level whose triangles could not fit in memory is lowered to the highest level
// within the budget of 50 million triangles per mesh (a cube's 24 corners: 48 × 4^(level - 1)).
TEST_F(MeshExportTest, ASubdivisionBeyondTheBudgetIsLowered) {
    Subdivide(AddMesh("cube", CubeMesh()), 100);
    Subdivide(AddMesh("small", CubeMesh()), 2);
    Prepare();
    Set("over_geo", true);  // the level is chosen all the same; no side file needs 12 million triangles here
    Press("export_vel");
    EXPECT_EQ(Messages(4), std::vector<std::string>{"Mesh cube: subdivision level 100 would give more than 50000000 "
                                                    "triangles; level 10 is written"});
}

// The budget of triangles is the export's, drawn by each mesh in the export's order: a mesh whose
// level fits alone but not beside the meshes before it is lowered to what is left. The level
// written is computed at once, however high the level asked. A cube's 24 corners give
// 48 × 4^(level - 1) triangles: 12,582,912 at level 10.
struct SubdivisionCase {
    const char* label;
    std::vector<std::pair<std::string, int>> meshes;  // cubes and their levels, in export order
    std::vector<std::string> warnings;
};

const SubdivisionCase kSubdivisionCases[] = {
    {"the highest level is computed without counting down",
     {{"cube", 2147483647}},
     {"Mesh cube: subdivision level 2147483647 would give more than 50000000 triangles; level 10 is written"}},
    {"meshes within the budget together keep their levels", {{"a", 10}, {"b", 10}, {"c", 10}}, {}},
    {"the mesh that would take the export over the budget is lowered",
     {{"a", 10}, {"b", 10}, {"c", 10}, {"d", 10}, {"e", 3}},
     {"Mesh d: subdivision level 10 would take the export's subdivision over 50000000 triangles (the meshes "
      "before it hold 37748736); level 9 is written"}},
    {"a mesh lowered on its own draws the triangles of the level written",
     {{"a", 100}, {"b", 10}, {"c", 10}, {"d", 10}},
     {"Mesh a: subdivision level 100 would give more than 50000000 triangles; level 10 is written",
      "Mesh d: subdivision level 10 would take the export's subdivision over 50000000 triangles (the meshes "
      "before it hold 37748736); level 9 is written"}},
};

class SubdivisionBudgetTest : public MeshExportTest, public ::testing::WithParamInterface<SubdivisionCase> {};

TEST_P(SubdivisionBudgetTest, TheExportsMeshesShareOneBudget) {
    for (const auto& [name, level] : GetParam().meshes) Subdivide(AddMesh(name, CubeMesh()), level);
    Prepare();
    Set("over_geo", true);  // the levels are chosen all the same; no side file of millions of triangles
    for (int run = 0; run < 2; ++run) {  // each export has a budget of its own
        XSI::host::ClearLog();
        Press("export_vel");
        EXPECT_EQ(Messages(4), GetParam().warnings) << "export " << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SubdivisionBudgetTest, ::testing::ValuesIn(kSubdivisionCases),
                         [](const ::testing::TestParamInfo<SubdivisionCase>& info) {
                             std::string name;
                             for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace ostrake::testing
