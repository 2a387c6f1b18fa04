#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "geometry/body_writer.h"
#include "geometry/mesh_records.h"

// Small records and text helpers shared by the tests of the OBJ and PLY bodies.
namespace ostrake::testing {

// Two triangles of the unit square, corner by corner, normals +Z, UVs as the positions.
inline CornerMesh TwoCornerTriangles() {
    CornerMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh.uvs = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    mesh.triangleCount = 2;
    return mesh;
}

// The unit square as four vertices and two triangles of three nodes each. Vertex 0 has two
// nodes that differ in normal and UV; vertex 2 has two nodes that agree.
inline IndexedMesh TwoIndexedTriangles() {
    IndexedMesh mesh;
    mesh.vertexPositions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.nodeNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1};
    mesh.nodeUVs = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0.5f, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.triangleVertexIndices = {0, 1, 2, 0, 2, 3};
    mesh.triangleNodeIndices = {0, 1, 2, 3, 4, 5};
    mesh.vertexCount = 4;
    mesh.triangleCount = 2;
    return mesh;
}

template <typename Build>
std::string BodyText(Build build) {
    std::string text;
    {
        BodyWriter out([&text](std::string_view bytes) { text.append(bytes); });
        build(out);
    }
    return text;
}

inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines that begin with a keyword and a blank.
inline std::vector<std::string> LinesStarting(const std::string& text, const std::string& keyword) {
    std::vector<std::string> found;
    for (const std::string& line : LinesOf(text)) {
        if (line.rfind(keyword + " ", 0) == 0) found.push_back(line);
    }
    return found;
}

}  // namespace ostrake::testing
