// Binary PLY side files: the ASCII file's header and values, packed, with the corners that are
// one vertex written once.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "export/common/export_in_progress.h"
#include "export/common/file_system.h"
#include "geometry/mesh_export.h"
#include "mesh_scene.h"
#include "plugin/state/run_state.h"
#include "ply_file_reader.h"
#include "settings/record/export_settings.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::host::MeshData;
using XSI::host::ObjectId;

// A sphere of `segments` x `rings` faces: triangles at the poles, quads between; each vertex
// once. With UVs, u runs once around (the seam's vertices have u 0 on one side and 1 on the
// other) and each pole triangle gives its pole the u of its middle.
MeshData Sphere(int segments, int rings, bool withUVs) {
    MeshData mesh;
    mesh.positions.push_back({0, 1, 0});
    for (int r = 1; r < rings; ++r) {
        const double polar = std::numbers::pi * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double around = 2 * std::numbers::pi * s / segments;
            mesh.positions.push_back(
                {std::sin(polar) * std::cos(around), std::cos(polar), -std::sin(polar) * std::sin(around)});
        }
    }
    const int south = static_cast<int>(mesh.positions.size());
    mesh.positions.push_back({0, -1, 0});
    auto at = [&](int r, int s) { return r == 0 ? 0 : r == rings ? south : 1 + (r - 1) * segments + s % segments; };
    auto polygon = [&](std::vector<std::array<int, 2>> corners, double poleU) {
        mesh.polygonSizes.push_back(static_cast<int32_t>(corners.size()));
        for (const auto& [r, s] : corners) {
            mesh.polygonVertices.push_back(at(r, s));
            const bool pole = r == 0 || r == rings;
            const double u = pole ? poleU : static_cast<double>(s) / segments;
            if (withUVs) mesh.nodeUVs.push_back({u, 1.0 - static_cast<double>(r) / rings, 0});
        }
    };
    for (int s = 0; s < segments; ++s) {
        const double middle = (s + 0.5) / segments;
        polygon({{0, s}, {1, s}, {1, s + 1}}, middle);
        for (int r = 1; r + 1 < rings; ++r) polygon({{r, s}, {r + 1, s}, {r + 1, s + 1}, {r, s + 1}}, 0);
        polygon({{rings - 1, s}, {rings, s}, {rings - 1, s + 1}}, middle);
    }
    return mesh;
}

// The unit square as two triangles of their own, whose normals differ in the host but not in
// the floats written: +Z, and +Z a little longer.
MeshData SquareOfNearlyEqualNormals() {
    MeshData mesh = QuadMesh();
    mesh.polygonSizes = {3, 3};
    mesh.polygonVertices = {0, 1, 2, 0, 2, 3};
    const XSI::host::Vec3 up{0, 0, 1}, longer{0, 0, 1.000000000000001};
    mesh.nodeNormals = {up, up, up, longer, longer, longer};
    return mesh;
}

// A fan of `count` triangles around vertex 0, each with a normal of its own: vertex 0 has a row
// for every triangle, and each vertex of the rim one for each of its two triangles.
MeshData FanOfDistinctNormals(int count) {
    MeshData mesh;
    mesh.positions.push_back({0, 0, 0});
    for (int i = 0; i < count; ++i) {
        const double around = 2 * std::numbers::pi * i / count;
        mesh.positions.push_back({std::cos(around), std::sin(around), 0});
    }
    for (int i = 0; i < count; ++i) {
        mesh.polygonSizes.push_back(3);
        const double around = 2 * std::numbers::pi * (i + 0.5) / count;
        const XSI::host::Vec3 normal{0.3 * std::cos(around), 0.3 * std::sin(around), 1};
        for (int v : {0, 1 + i, 1 + (i + 1) % count}) {
            mesh.polygonVertices.push_back(v);
            mesh.nodeNormals.push_back(normal);
        }
    }
    return mesh;
}

std::vector<uint32_t> BitsOf(const std::vector<float>& row) {
    std::vector<uint32_t> bits;
    for (float value : row) bits.push_back(std::bit_cast<uint32_t>(value));
    return bits;
}

class PlyBinaryTest : public MeshSceneTest {
protected:
    // Exports the scene with PLY side files in the encoding asked for and reads one back.
    PlyContent ExportPly(const std::string& mesh, bool binary) {
        Set("bplymesh", true);
        Set("bplybinary", binary);
        Press("export_vel");
        return ReadPly(Side("scene_" + mesh + ".ply"));
    }
};

struct EncodingCase {
    const char* mesh;
    bool normals;
};

// The binary file's header is the ASCII file's but for its format line and its vertex count;
// its body is exactly the rows' floats and the faces' count byte and three unsigned ints. Every
// corner holds the values that the ASCII file gives it. In the triangle form the ASCII file's
// equal corners become one row, and no two rows are equal; the indexed form is shared in both
// encodings alike.
TEST_F(PlyBinaryTest, TheBinaryFileHoldsTheAsciiFilesValuesShared) {
    const ObjectId sheet = AddMesh("sheet", WavySheet(12, true));
    scene_.SetSRT(sheet, {1, 2, 0.5}, {10, 30, -20}, {1, -2, 3});
    AddMesh("plain", WavySheet(5, false));
    Subdivide(AddMesh("subdivided", CubeMesh(true)), 1);
    scene_.AssignMaterial(AddMesh("generated", WavySheet(6, false)), AnisotropicMaterial());
    AddMesh("fan", FanOfDistinctNormals(40));
    Prepare();
    const EncodingCase cases[] = {{"sheet", true},     {"sheet", false}, {"plain", true},      {"plain", false},
                                  {"generated", true}, {"fan", true},    {"subdivided", true}, {"subdivided", false}};
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + (c.normals ? " with normals" : " without normals"));
        Set("smooth_mesh", c.normals);
        const PlyContent ascii = ExportPly(c.mesh, false);
        const PlyContent binary = ExportPly(c.mesh, true);
        ASSERT_TRUE(ascii.wellFormed && binary.wellFormed);
        std::vector<std::string> header = ascii.header;
        header[1] = "format binary_little_endian 1.0";
        header[3] = "element vertex " + std::to_string(binary.vertexCount);
        EXPECT_EQ(binary.header, header);
        ASSERT_EQ(binary.faces.size(), ascii.faces.size());

        std::set<std::vector<uint32_t>> asciiCorners, binaryRows;
        for (size_t f = 0; f < ascii.faces.size(); ++f) {
            for (size_t k = 0; k < 3; ++k) {
                const std::vector<uint32_t> expected = BitsOf(ascii.rows[ascii.faces[f][k]]);
                ASSERT_LT(binary.faces[f][k], binary.rows.size());
                EXPECT_EQ(BitsOf(binary.rows[binary.faces[f][k]]), expected) << "face " << f << ", corner " << k;
                asciiCorners.insert(expected);
            }
        }
        for (const std::vector<float>& row : binary.rows) binaryRows.insert(BitsOf(row));
        EXPECT_EQ(binaryRows.size(), binary.rows.size()) << "two rows hold the same values";
        EXPECT_EQ(binaryRows, asciiCorners);
        if (std::string(c.mesh) == "subdivided") {
            EXPECT_EQ(binary.rows, ascii.rows);
            EXPECT_EQ(binary.faces, ascii.faces);
        }
    }
}

struct SharingCase {
    const char* label;
    MeshData mesh;
    bool normals;
    int64_t rows;
};

// Corners of one host vertex are one row where they write the same normal and UV: the hard
// edges of a cube keep a row for each of its faces at a corner, a smooth sphere has one row per
// vertex, and a UV seam splits the vertices along it (and the poles, one row per triangle).
// What counts is the floats written, not the host's doubles.
TEST_F(PlyBinaryTest, CornersOfOneVertexAreOneRowWhereTheyWriteTheSameValues) {
    const int segments = 16, rings = 8;
    const int64_t sphereVertices = segments * (rings - 1) + 2;
    SharingCase cases[] = {
        {"cube_hard", CubeMesh(), true, 24},
        {"cube_positions", CubeMesh(), false, 8},
        {"sphere_smooth", Sphere(segments, rings, false), true, sphereVertices},
        {"sphere_seam", Sphere(segments, rings, true), true, sphereVertices + (rings - 1) + 2 * (segments - 1)},
        {"sphere_seam_without_normals", Sphere(segments, rings, true), false,
         sphereVertices + (rings - 1) + 2 * (segments - 1)},
        {"square_nearly_equal_normals", SquareOfNearlyEqualNormals(), true, 4},
        {"fan", FanOfDistinctNormals(40), true, 3 * 40},
    };
    for (SharingCase& c : cases) AddMesh(c.label, c.mesh);
    Prepare();
    for (const SharingCase& c : cases) {
        SCOPED_TRACE(c.label);
        Set("smooth_mesh", c.normals);
        const PlyContent ply = ExportPly(c.label, true);
        ASSERT_TRUE(ply.wellFormed);
        EXPECT_EQ(ply.vertexCount, c.rows);
        size_t triangles = 0;
        for (int32_t size : c.mesh.polygonSizes) triangles += static_cast<size_t>(size - 2);
        EXPECT_EQ(ply.faces.size(), triangles);
    }
}

// A mesh with a number that is not finite is left out in binary form too, whichever form it
// takes, and leaves no file.
TEST_F(PlyBinaryTest, AMeshWithANumberThatIsNotFiniteLeavesNoFile) {
    const ObjectId huge = AddMesh("huge", CubeMesh());
    scene_.SetSRT(huge, {1e308, 1e308, 1e308}, {0, 45, 0}, {0, 0, 0});
    const ObjectId hugeSubdivided = AddMesh("huge_subdivided", CubeMesh());
    scene_.SetSRT(hugeSubdivided, {1e308, 1e308, 1e308}, {0, 45, 0}, {0, 0, 0});
    Subdivide(hugeSubdivided, 1);
    AddMesh("quad", QuadMesh());
    Prepare();
    Set("smooth_mesh", true);
    ExportPly("quad", true);
    EXPECT_EQ(FolderEntries(temp_.Path()), (std::set<std::string>{"scene.xml", "scene_quad.ply"}));
    EXPECT_EQ(ReadPly(Side("scene_quad.ply")).vertexCount, 4);
    EXPECT_EQ(CountLogged("Mesh huge is left out: a value of its transformation, geometry or parameters is not finite"),
              1);
}

// In an animation an earlier frame's side file stands in only for a file of the same encoding:
// the switch is part of what decides the file, also where the rows are the same in both (the
// indexed form).
TEST_F(PlyBinaryTest, AnEarlierFramesFileOfTheOtherEncodingNeverStandsIn) {
    const ObjectId subdivided = AddMesh("cube", CubeMesh());
    Subdivide(subdivided, 1);
    const XSI::X3DObject cube(scene_.Ref(subdivided));
    Prepare();
    SideFileReuse frames;
    FileSystem files;
    auto frame = [&](int number, bool binary) {
        Settings().bplymesh = true;
        Settings().bplybinary = binary;
        State().sceneFilePath = temp_ / ("scene_" + std::to_string(number) + ".xml");
        std::string shape;
        {
            ExportInProgress run(files, &frames, 1);
            shape = ExportMeshShape(cube);
        }
        frames.EndFrame(true);
        return shape;
    };
    frame(1, false);
    EXPECT_NE(frame(2, false).find("\"scene_1_cube.ply\""), std::string::npos);
    EXPECT_NE(frame(3, true).find("\"scene_3_cube.ply\""), std::string::npos);
    EXPECT_NE(frame(4, true).find("\"scene_3_cube.ply\""), std::string::npos);
}

}  // namespace
}  // namespace ostrake::testing
