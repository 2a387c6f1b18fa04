/*
 * Exports a cube and a subdivided cube, has the assimp command line tool read the side files, and
 * compares its vertex and face counts with the expected ones. AssimpInfo runs the tool and picks
 * the counts out of its printed text. The tests cover OBJ, ASCII PLY and binary PLY, and a failed
 * check prints the tool's output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "mesh_scene.h"
#include "support/tools.h"

namespace ostrake::testing {
namespace {

struct AssimpCounts {
    bool read = false;
    // Stays -1 when the tool prints no such line; no file has that count, so the comparison fails.
    int vertices = -1, faces = -1;
    std::string output;
};

// `assimp info` on a file, without post-processing, so the counts are the file's own.
AssimpCounts AssimpInfo(const std::string& path) {
    AssimpCounts counts;
    // Standard error joins the output, so the tool's complaint shows in a failed check. The quotes
    // keep a path with blanks whole; the path itself must hold no single quote.
    const std::string command = "assimp info '" + path + "' -r 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return counts;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) counts.output.append(buffer, n);
    // The output is read to its end first; read is then true only if the tool exited with status
    // 0.
    counts.read = pclose(pipe) == 0;
    std::smatch match;
    if (std::regex_search(counts.output, match, std::regex("\nVertices: +([0-9]+)"))) counts.vertices = std::stoi(match[1]);
    if (std::regex_search(counts.output, match, std::regex("\nFaces: +([0-9]+)"))) counts.faces = std::stoi(match[1]);
    return counts;
}

class AssimpReadbackTest : public MeshSceneTest {};

// Another reader takes the side files with the counts that the writer meant.
TEST_F(AssimpReadbackTest, SideFilesReadBackWithTheirCounts) {
    OSTRAKE_REQUIRE_TOOL("assimp", "assimp version");
    AddMesh("cube", CubeMesh(true));
    Subdivide(AddMesh("smooth", CubeMesh(true)), 2);
    Prepare();
    Set("smooth_mesh", true);
    Press("export_vel");
    const AssimpCounts cube = AssimpInfo(temp_ / "scene_cube.obj");
    ASSERT_TRUE(cube.read) << cube.output;
    EXPECT_EQ(cube.vertices, 36) << cube.output;  // one per corner
    EXPECT_EQ(cube.faces, 12) << cube.output;
    const AssimpCounts smooth = AssimpInfo(temp_ / "scene_smooth.obj");
    ASSERT_TRUE(smooth.read) << smooth.output;
    // The cube's 12 triangles grow fourfold at each of two levels, 12 * 4 * 4 = 192, with three
    // vertices apiece.
    EXPECT_EQ(smooth.vertices, 3 * 192) << smooth.output;
    EXPECT_EQ(smooth.faces, 192) << smooth.output;

    Set("bplymesh", true);
    Press("export_vel");
    const AssimpCounts plyCube = AssimpInfo(temp_ / "scene_cube.ply");
    ASSERT_TRUE(plyCube.read) << plyCube.output;
    EXPECT_EQ(plyCube.vertices, 36) << plyCube.output;
    EXPECT_EQ(plyCube.faces, 12) << plyCube.output;
    const std::string ply = ReadFile(temp_ / "scene_smooth.ply");
    // The expected count comes from the file's own header: 15 is the length of the searched text,
    // and stoi stops at the end of the number.
    const int rows = std::stoi(ply.substr(ply.find("element vertex ") + 15));
    const AssimpCounts plySmooth = AssimpInfo(temp_ / "scene_smooth.ply");
    ASSERT_TRUE(plySmooth.read) << plySmooth.output;
    EXPECT_EQ(plySmooth.vertices, rows) << plySmooth.output;
    EXPECT_EQ(plySmooth.faces, 192) << plySmooth.output;
}

// Another reader takes the binary side files with their shared rows: a cube with hard edges
// keeps a vertex per face at each corner, the subdivided cube's rows are the ASCII file's.
TEST_F(AssimpReadbackTest, BinarySideFilesReadBackWithTheirSharedCounts) {
    OSTRAKE_REQUIRE_TOOL("assimp", "assimp version");
    AddMesh("cube", CubeMesh(true));
    Subdivide(AddMesh("smooth", CubeMesh(true)), 2);
    Prepare();
    Set("smooth_mesh", true);
    Set("bplymesh", true);
    Set("bplybinary", true);
    Press("export_vel");
    const AssimpCounts cube = AssimpInfo(temp_ / "scene_cube.ply");
    ASSERT_TRUE(cube.read) << cube.output;
    // Six faces with four corners each: the two triangles of a face share two rows, which brings
    // 36 corners down to 24.
    EXPECT_EQ(cube.vertices, 24) << cube.output;
    EXPECT_EQ(cube.faces, 12) << cube.output;
    const std::string ply = ReadFile(temp_ / "scene_smooth.ply");
    const int rows = std::stoi(ply.substr(ply.find("element vertex ") + 15));
    const AssimpCounts smooth = AssimpInfo(temp_ / "scene_smooth.ply");
    ASSERT_TRUE(smooth.read) << smooth.output;
    EXPECT_EQ(smooth.vertices, rows) << smooth.output;
    EXPECT_EQ(smooth.faces, 192) << smooth.output;
}

}  // namespace
}  // namespace ostrake::testing
