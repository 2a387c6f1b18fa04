// OBJ and PLY files as mesh geometry: the fixtures through the loader, a binary PLY written
// here, and faults of each format.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>

#include "loaded_scene.h"
#include "scene_files/mesh_file_reader.h"
#include "scene_files/scene_loader.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

using XSI::host::MeshData;
using XSI::host::Vec3;

const std::string kScenes = std::string(OSTRAKE_TEST_DATA_DIR) + "/host/scenes";

// What both fixtures hold: a quad and a triangle over five vertices.
const std::vector<Vec3> kPositions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
const std::vector<int32_t> kSizes = {4, 3};
const std::vector<int32_t> kVertices = {0, 1, 2, 3, 1, 4, 2};

void ExpectTopology(const MeshData& mesh) {
    EXPECT_EQ(mesh.positions, kPositions);
    EXPECT_EQ(mesh.polygonSizes, kSizes);
    EXPECT_EQ(mesh.polygonVertices, kVertices);
}

class host_mesh_file_scene : public ::testing::Test {
protected:
    void SetUp() override {
        XSI::host::SceneLoadResult result = XSI::host::LoadSceneFile(kScenes + "/file_meshes.scene.json");
        ASSERT_TRUE(result.ok) << result.error;
        root_ = result.root;
    }

    const MeshData& Mesh(const std::string& name) { return *PrimitiveOf(Object(root_, name)).mesh; }

    XSI::CRef root_;
};

TEST_F(host_mesh_file_scene, ObjGivesCornersTheirNormalsAndTexturesByIndexForm) {
    const MeshData& mesh = Mesh("from_obj");
    ExpectTopology(mesh);
    EXPECT_EQ(mesh.nodeNormals, std::vector<Vec3>(7, {0, 0, 1}));
    // The triangle's corners (v//vn) have no texture coordinates: they read (0, 0).
    EXPECT_EQ(mesh.nodeUVs, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(host_mesh_file_scene, PlyGivesEachNodeItsVertexsNormalAndTexture) {
    const MeshData& mesh = Mesh("from_ply");
    ExpectTopology(mesh);
    std::vector<Vec3> normals(7, {0, 0, 1});
    normals[5] = {0, 0, -1};  // vertex 4
    EXPECT_EQ(mesh.nodeNormals, normals);
    EXPECT_EQ(mesh.nodeUVs, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}));
}

// Little-endian bytes of one value.
template <typename T>
void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

TEST(host_mesh_binary_ply, ReadsLikeTheAsciiFixtureNextToItsSceneFile) {
    std::string ply =
        "ply\r\nformat binary_little_endian 1.0\r\nelement vertex 5\r\nproperty double x\r\nproperty float y\r\n"
        "property float z\r\nproperty uchar red\r\nproperty float u\r\nproperty float v\r\n"
        "element edge 1\r\nproperty list uchar short pair\r\n"
        "element face 2\r\nproperty list uint8 uint32 vertex_index\r\nend_header\r\n";
    const float uvs[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}};
    for (size_t i = 0; i < kPositions.size(); ++i) {
        Put(ply, kPositions[i][0]);
        Put(ply, static_cast<float>(kPositions[i][1]));
        Put(ply, static_cast<float>(kPositions[i][2]));
        Put(ply, static_cast<uint8_t>(200));
        Put(ply, uvs[i][0]);
        Put(ply, uvs[i][1]);
    }
    Put(ply, static_cast<uint8_t>(2));
    Put(ply, static_cast<int16_t>(0));
    Put(ply, static_cast<int16_t>(1));
    size_t corner = 0;
    for (int32_t size : kSizes) {
        Put(ply, static_cast<uint8_t>(size));
        for (int32_t i = 0; i < size; ++i) Put(ply, static_cast<uint32_t>(kVertices[corner++]));
    }
    TempFolder folder;
    WriteFile(folder.Path() / "meshes" / "quad.ply", ply);
    WriteFile(folder.Path() / "binary.scene.json", R"({"hostScene": 1, "root": {"children": [
        {"name": "binary", "type": "polymsh", "geometry": {"file": "meshes/quad.ply"}}]}})");

    XSI::host::SceneLoadResult result = XSI::host::LoadSceneFile(folder / "binary.scene.json");
    ASSERT_TRUE(result.ok) << result.error;
    const MeshData& mesh = *PrimitiveOf(Object(result.root, "binary")).mesh;
    ExpectTopology(mesh);
    EXPECT_TRUE(mesh.nodeNormals.empty());
    EXPECT_EQ(mesh.nodeUVs[5], (Vec3{2, 0, 0}));
}

TEST(host_mesh_file, AFaultNamesTheMeshFileAndWhereInIt) {
    TempFolder folder;
    WriteFile(folder.Path() / "bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2\n");
    XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(
        R"({"hostScene": 1, "root": {"children": [{"name": "m", "type": "polymsh", "geometry": {"file": "bad.obj"}}]}})",
        "a.scene.json", folder.Path().string());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "a.scene.json: root.children[0].geometry.file: cannot read mesh file " +
                                (folder.Path() / "bad.obj").string() + ": line 3: expected a face of at least 3 corners, got 2");
}

struct BadMeshText {
    const char* label;
    bool ply;
    std::string text;
    const char* error;
};

const std::string kPlyHeader = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";

const BadMeshText kBadMeshTexts[] = {
    {"obj index zero", false, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4: expected a non-zero vertex index, got \"0\""},
    {"obj index past the end", false, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n",
     "line 4: vertex index 4 is out of range (3 vertices so far)"},
    {"obj negative index before the start", false, "v 0 0 0\nv 1 0 0\nf -1 -2 -3\n",
     "line 3: vertex index -3 is out of range (2 vertices so far)"},
    {"obj normal index", false, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n",
     "line 5: normal index 2 is out of range (1 normals so far)"},
    {"obj short vertex", false, "v 0 0\n", "line 1: expected 3 numbers after \"v\""},
    {"obj bad number", false, "v 0 0 zero\n", "line 1: expected a number, got \"zero\""},
    {"ply big endian", true, "ply\nformat binary_big_endian 1.0\nend_header\n",
     "line 2: unsupported format \"binary_big_endian\" (expected ascii or binary_little_endian)"},
    {"ply without magic", true, "PLY\nformat ascii 1.0\nend_header\n", "line 1: expected \"ply\""},
    {"ply without end of header", true, "ply\nformat ascii 1.0\n", "the header has no end_header line"},
    {"ply without vertices", true, "ply\nformat ascii 1.0\nelement face 0\nproperty list uchar int vertex_indices\nend_header\n",
     "the file has no vertex element"},
    {"ply index out of range", true, kPlyHeader + "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
     "face 0: vertex index 3 is out of range (3 vertices)"},
    {"ply face of two", true, kPlyHeader + "0 0 0\n1 0 0\n0 1 0\n2 0 1\n", "face 0: expected at least 3 vertex indices, got 2"},
    {"ply data ends early", true, kPlyHeader + "0 0 0\n1 0\n", "vertex 1: cannot read z: the data ends or holds no number there"},
};

void PrintTo(const BadMeshText& bad, std::ostream* out) { *out << bad.label; }

class host_mesh_malformed : public ::testing::TestWithParam<BadMeshText> {};

TEST_P(host_mesh_malformed, SaysWhereTheFaultIs) {
    const BadMeshText& bad = GetParam();
    MeshData mesh;
    std::string error;
    bool ok = bad.ply ? XSI::host::ReadPlyMesh(bad.text, mesh, error) : XSI::host::ReadObjMesh(bad.text, mesh, error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, bad.error);
    EXPECT_TRUE(mesh.positions.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, host_mesh_malformed, ::testing::ValuesIn(kBadMeshTexts),
                         [](const ::testing::TestParamInfo<BadMeshText>& info) {
                             std::string name;
                             for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace ostrake::testing
