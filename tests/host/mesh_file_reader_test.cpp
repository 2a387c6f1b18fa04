// OBJ and PLY files as mesh geometry: the fixtures through the loader, a binary PLY written
// here, degenerate faces, and files the reader refuses.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <cstring>
#include <ostream>

#include "loaded_scene.h"
#include "document/message_log.h"
#include "scene_files/mesh_file_reader.h"
#include "importers/model_import.h"
#include "scene_files/scene_loader.h"
#include "xsi_application.h"
#include "xsi_filereference.h"
#include "xsi_project.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

using XSI::host::MeshData;
using XSI::host::Vec3;

const std::string kScenes = std::string(OSTRAKE_TEST_DATA_DIR) + "/host/scenes";

// What both fixtures hold: a quad and a triangle over five vertices.
const std::vector<Vec3> kPositions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
// Sizes and vertices are read together: polygon 0 takes the first four entries of kVertices (0, 1,
// 2, 3) and polygon 1 the next three (1, 4, 2). The sizes add up to seven, the number of nodes
// that the normal and UV lists below must have.
const std::vector<int32_t> kSizes = {4, 3};
const std::vector<int32_t> kVertices = {0, 1, 2, 3, 1, 4, 2};

// The lists are compared whole and in order, so a reader that merges, sorts or renumbers vertices
// fails here even when the shape is the same.
void ExpectTopology(const MeshData& mesh) {
    EXPECT_EQ(mesh.positions, kPositions);
    EXPECT_EQ(mesh.polygonSizes, kSizes);
    EXPECT_EQ(mesh.polygonVertices, kVertices);
}

class host_mesh_file_scene : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test looks for objects
    // below an unset root_.
    void SetUp() override {
        XSI::host::SceneLoadResult result = XSI::host::LoadSceneFile(kScenes + "/file_meshes.scene.json");
        ASSERT_TRUE(result.ok) << result.error;
        root_ = result.root;
    }

    // The mesh pointer is followed without a test, so the name must be that of a polygon mesh in
    // the loaded scene.
    const MeshData& Mesh(const std::string& name) { return *PrimitiveOf(Object(root_, name)).mesh; }

    XSI::CRef root_;
};

// The scene says which files it was read from, as the host does: its own file is its
// "Filename", the mesh files it names (and what their reader opened) its external files.
TEST_F(host_mesh_file_scene, TheSceneListsTheFilesItWasReadFrom) {
    // The scene is reached through the application and not through root_, so this also needs the
    // load in SetUp to have made it the active scene.
    const XSI::Scene scene = XSI::Application().GetActiveProject().GetActiveScene();
    // The paths are compared as text, so the folder is made absolute and its "." and ".." parts
    // are folded first. This works on the text alone and follows no links.
    const std::filesystem::path folder = std::filesystem::absolute(kScenes).lexically_normal();
    EXPECT_EQ(scene.GetParameterValue("Filename").GetAsText().Str(), (folder / "file_meshes.scene.json").string());
    std::vector<std::pair<std::string, std::string>> files;
    for (const XSI::CRef& ref : scene.GetExternalFiles()) {
        files.emplace_back(XSI::FileReference(ref).GetResolvedPath().Str(), XSI::FileReference(ref).GetFileType().Str());
    }
    // The order counts as well as the content, and the capitals of "quad.PLY" must come back as
    // they were written.
    EXPECT_EQ(files, (std::vector<std::pair<std::string, std::string>>{{(folder / "meshes/quad.obj").string(), "Mesh"},
                                                                       {(folder / "meshes/quad.PLY").string(), "Mesh"}}));
}

// A model's scene: its "Filename" is the model; its external files what the reader opened
// beside it (the MTL an OBJ names).
TEST(host_model_files, AModelsSceneListsWhatItsReaderOpened) {
    TempFolder temp;
    // The OBJ names its material file without a folder, so the reader has to look for it beside
    // the model. Both files must exist before the import.
    WriteFile(temp.Path() / "box.obj", "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n");
    WriteFile(temp.Path() / "box.mtl", "newmtl red\nKd 1 0 0\n");
    ASSERT_TRUE(XSI::host::ImportModel(temp / "box.obj").ok);
    const XSI::Scene scene = XSI::Application().GetActiveProject().GetActiveScene();
    EXPECT_EQ(scene.GetParameterValue("Filename").GetAsText().Str(), temp / "box.obj");
    const XSI::CRefArray files = scene.GetExternalFiles();
    // One entry means that the model itself is not among its external files. The ASSERT also
    // guards the files[0] below.
    ASSERT_EQ(files.GetCount(), 1);
    EXPECT_EQ(XSI::FileReference(files[0]).GetResolvedPath().Str(), temp / "box.mtl");
    EXPECT_EQ(XSI::FileReference(files[0]).GetFileType().Str(), "Models");
}

TEST_F(host_mesh_file_scene, ObjGivesCornersTheirNormalsAndTexturesByIndexForm) {
    const MeshData& mesh = Mesh("from_obj");
    ExpectTopology(mesh);
    // One normal per polygon corner, not per vertex: 4 + 3 = 7. Both faces lie in the plane z = 0
    // and face +z.
    EXPECT_EQ(mesh.nodeNormals, std::vector<Vec3>(7, {0, 0, 1}));
    // The triangle's corners (v//vn) have no texture coordinates: they read (0, 0).
    EXPECT_EQ(mesh.nodeUVs, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(host_mesh_file_scene, PlyGivesEachNodeItsVertexsNormalAndTexture) {
    const MeshData& mesh = Mesh("from_ply");
    ExpectTopology(mesh);
    std::vector<Vec3> normals(7, {0, 0, 1});
    // Nodes follow kVertices: the quad fills nodes 0 to 3, the triangle's corners 1, 4, 2 fill
    // nodes 4 to 6, so vertex 4 appears at node 5 alone. Its opposite normal shows whether the
    // values are looked up by vertex or merely copied in file order.
    normals[5] = {0, 0, -1};  // vertex 4
    EXPECT_EQ(mesh.nodeNormals, normals);
    // The same lookup for textures: nodes 4, 5 and 6 repeat the values of vertices 1, 4 and 2,
    // which are (1, 0), (2, 0) and (1, 1).
    EXPECT_EQ(mesh.nodeUVs, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}));
}

// Little-endian bytes of one value.
template <typename T>
void Put(std::string& out, T value) {
    // The type of the argument decides how many bytes are written, so the casts at the calls must
    // agree with the property types in the PLY header. memcpy keeps the byte order of the machine,
    // which is little-endian on a little-endian host.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

TEST(host_mesh_binary_ply, ReadsLikeTheAsciiFixtureNextToItsSceneFile) {
    // The header ends its lines with CR LF, mixes number types and declares things a mesh does not
    // need: a colour and an edge element with a list. A vertex takes 8 + 4 + 4 + 1 + 4 + 4 = 25
    // bytes and the edge 1 + 2 * 2 = 5, and a reader that skips a wrong number of them misreads
    // all that follows.
    std::string ply =
        "ply\r\nformat binary_little_endian 1.0\r\nelement vertex 5\r\nproperty double x\r\nproperty float y\r\n"
        "property float z\r\nproperty uchar red\r\nproperty float u\r\nproperty float v\r\n"
        "element edge 1\r\nproperty list uchar short pair\r\n"
        "element face 2\r\nproperty list uint8 uint32 vertex_index\r\nend_header\r\n";
    const float uvs[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}};
    for (size_t i = 0; i < kPositions.size(); ++i) {
        // Written without a cast because x is declared double; y and z are narrowed to the float
        // that the header gives them.
        Put(ply, kPositions[i][0]);
        Put(ply, static_cast<float>(kPositions[i][1]));
        Put(ply, static_cast<float>(kPositions[i][2]));
        Put(ply, static_cast<uint8_t>(200));
        Put(ply, uvs[i][0]);
        Put(ply, uvs[i][1]);
    }
    // The edge record: a count of two, then two shorts. It has to come between the vertices and
    // the faces, as in the header.
    Put(ply, static_cast<uint8_t>(2));
    Put(ply, static_cast<int16_t>(0));
    Put(ply, static_cast<int16_t>(1));
    // Runs on across both faces, since kVertices holds their corners end to end.
    size_t corner = 0;
    for (int32_t size : kSizes) {
        Put(ply, static_cast<uint8_t>(size));
        for (int32_t i = 0; i < size; ++i) Put(ply, static_cast<uint32_t>(kVertices[corner++]));
    }
    TempFolder folder;
    WriteFile(folder.Path() / "meshes" / "quad.ply", ply);
    // The mesh path is relative and must be resolved against the scene file's folder, not the
    // working directory.
    WriteFile(folder.Path() / "binary.scene.json", R"({"hostScene": 1, "root": {"children": [
        {"name": "binary", "type": "polymsh", "geometry": {"file": "meshes/quad.ply"}}]}})");

    XSI::host::SceneLoadResult result = XSI::host::LoadSceneFile(folder / "binary.scene.json");
    ASSERT_TRUE(result.ok) << result.error;
    const MeshData& mesh = *PrimitiveOf(Object(result.root, "binary")).mesh;
    ExpectTopology(mesh);
    // The header declares no normal properties, so the list stays empty and is not filled with
    // made-up values.
    EXPECT_TRUE(mesh.nodeNormals.empty());
    EXPECT_EQ(mesh.nodeUVs[5], (Vec3{2, 0, 0}));
}

// Three vertices and one face are promised here; users append three vertex lines and a face line.
// It must stay above kBadMeshTexts, whose initializer uses it, because globals of one source file
// are initialized in order.
const std::string kPlyHeader = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";

TEST(host_mesh_file, AFaultNamesTheMeshFileAndWhereInIt) {
    TempFolder folder;
    // The face line is a count of 3 and then the indices 0, 1 and 3. With three vertices the
    // highest valid index is 2.
    WriteFile(folder.Path() / "bad.ply", kPlyHeader + "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n");
    // The text has no file of its own: the name serves the error message and the last argument is
    // the folder in which "bad.ply" is looked up.
    XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(
        R"({"hostScene": 1, "root": {"children": [{"name": "m", "type": "polymsh", "geometry": {"file": "bad.ply"}}]}})",
        "a.scene.json", folder.Path().string());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "a.scene.json: root.children[0].geometry.file: cannot read mesh file " +
                                (folder.Path() / "bad.ply").string() + ": face 0: vertex index 3 is out of range (3 vertices)");
}

// Degenerate faces are dropped with one warning that counts them; a file of nothing else holds
// no mesh.
TEST(host_mesh_file, DegenerateFacesAreDroppedAndCounted) {
    TempFolder folder;
    const std::string path = folder / "mixed.obj";
    // Of the four faces, 1 2 3 lies on one line and has no area, 1 1 4 has two distinct corners
    // and 2 4 has two corners in all. Just 1 2 4 is kept, and vertex 3, used by a dropped face
    // alone, goes too, which leaves three positions.
    WriteFile(path, "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\nf 1 1 4\nf 2 4\n");
    XSI::host::ClearLog();
    MeshData mesh;
    std::string error;
    ASSERT_TRUE(XSI::host::ReadMeshFile(path, mesh, error)) << error;
    EXPECT_EQ(mesh.polygonSizes, std::vector<int32_t>{3});
    EXPECT_EQ(mesh.positions.size(), 3u);
    ASSERT_EQ(XSI::host::LogEntries().size(), 1u);
    EXPECT_EQ(XSI::host::LogEntries()[0].text, path + ": dropped 3 degenerate faces (fewer than three distinct corners, or no area)");
    EXPECT_EQ(XSI::host::LogEntries()[0].severity, 4);

    WriteFile(path, "v 0 0 0\nv 1 0 0\nf 1 2\n");
    EXPECT_FALSE(XSI::host::ReadMeshFile(path, mesh, error));
    EXPECT_EQ(error, "the file holds no polygon (1 degenerate faces dropped)");
}

// The label names the test, and the text is written under the name in file. OBJ counts vertices
// from 1, and from the end with negative numbers: with two vertices -1 and -2 are valid and -3
// lies before the start.
struct BadMeshText {
    const char* label;
    const char* file;
    std::string text;
};

// The reader's reasons are its own; what matters is that each file is refused, with a reason,
// and that none keeps the reader from coming back.
const BadMeshText kBadMeshTexts[] = {
    {"obj index zero", "a.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n"},
    {"obj index past the end", "a.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n"},
    {"obj negative index before the start", "a.obj", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\n"},
    {"obj short vertex", "a.obj", "v 0 0\n"},
    {"obj bad number", "a.obj", "v 0 0 zero\n"},
    {"empty file", "a.obj", ""},
    {"not a mesh at all", "a.txt", "hello\n"},
    {"ply big endian without elements", "a.ply", "ply\nformat binary_big_endian 1.0\nend_header\n"},
    {"ply without magic", "a.ply", "PLY\nformat ascii 1.0\nend_header\n"},
    {"ply without end of header", "a.ply", "ply\nformat ascii 1.0\n"},
    {"ply without vertices", "a.ply", "ply\nformat ascii 1.0\nelement face 0\nproperty list uchar int vertex_indices\nend_header\n"},
    {"ply face of two", "a.ply", kPlyHeader + "0 0 0\n1 0 0\n0 1 0\n2 0 1\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadMeshText. Failures then show the label.
void PrintTo(const BadMeshText& bad, std::ostream* out) { *out << bad.label; }

class host_mesh_malformed : public ::testing::TestWithParam<BadMeshText> {};

TEST_P(host_mesh_malformed, IsRefusedWithAReason) {
    const BadMeshText& bad = GetParam();
    TempFolder folder;
    WriteFile(folder.Path() / bad.file, bad.text);
    MeshData mesh;
    std::string error;
    EXPECT_FALSE(XSI::host::ReadMeshFile(folder / bad.file, mesh, error));
    EXPECT_FALSE(error.empty());
    // Several of the texts hold good vertices before the fault, so these checks show that a
    // refused file leaves nothing half read in the mesh.
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_TRUE(mesh.polygonSizes.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, host_mesh_malformed, ::testing::ValuesIn(kBadMeshTexts),
                         [](const ::testing::TestParamInfo<BadMeshText>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and wants them unique, so labels must still differ after the
                             // replacement. The cast is needed because std::isalnum is undefined
                             // for negative char values.
                             std::string name;
                             for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace ostrake::testing
