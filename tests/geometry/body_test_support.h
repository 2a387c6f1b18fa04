#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "geometry/body_writer.h"
#include "geometry/mesh_records.h"
#include "geometry/obj_writer.h"
#include "geometry/ply_vertex_split.h"
#include "geometry/ply_writer.h"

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

// An indexed mesh as the accessor gives it: vertices, and per node a normal and a UV (u, v, w).
struct IndexedMesh {
    std::vector<double> vertexPositions;
    std::vector<float> nodeNormals;
    std::vector<float> nodeUVs;
    std::vector<int32_t> triangleVertexIndices;
    std::vector<int32_t> triangleNodeIndices;
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
};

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

// Whole bodies from the line writers, in the order the mesh export queues them.
inline void BuildObjBody(const CornerMesh& mesh, bool normals, bool uvs, BodyWriter& out) {
    WriteObjLines(out, "v", mesh.positions.data(), mesh.positions.size() / 3, 3, 3);
    if (normals) WriteObjLines(out, "vn", mesh.normals.data(), mesh.normals.size() / 3, 3, 3);
    if (uvs) WriteObjLines(out, "vt", mesh.uvs.data(), mesh.uvs.size() / 2, 2, 2);
    WriteObjMaterialLines(out);
    WriteObjFaces(out, nullptr, nullptr, 0, static_cast<size_t>(mesh.triangleCount), normals, uvs);
}

inline void BuildObjBody(const IndexedMesh& mesh, bool normals, bool uvs, BodyWriter& out) {
    WriteObjLines(out, "v", mesh.vertexPositions.data(), mesh.vertexPositions.size() / 3, 3, 3);
    if (normals) WriteObjLines(out, "vn", mesh.nodeNormals.data(), mesh.nodeNormals.size() / 3, 3, 3);
    if (uvs) WriteObjLines(out, "vt", mesh.nodeUVs.data(), mesh.nodeUVs.size() / 3, 3, 2);
    WriteObjMaterialLines(out);
    WriteObjFaces(out, mesh.triangleVertexIndices.data(), mesh.triangleNodeIndices.data(), 0,
                  static_cast<size_t>(mesh.triangleCount), normals, uvs);
}

inline void BuildPlyBody(const CornerMesh& mesh, bool normals, bool uvs, BodyWriter& out) {
    WritePlyRows(out, mesh.positions.data(), normals ? mesh.normals.data() : nullptr, uvs ? mesh.uvs.data() : nullptr,
                 mesh.positions.size() / 3);
    WritePlyFaces(out, nullptr, 0, static_cast<size_t>(mesh.triangleCount));
}

// The split of an indexed mesh's PLY vertices, with the values that tell rows apart.
struct SplitRows {
    int64_t rowCount = 0;
    std::vector<int32_t> rowVertex, rowNode, cornerRow;
};

inline SplitRows SplitPlyVertices(const IndexedMesh& mesh, bool normals, bool uvs) {
    auto same = [&](int32_t a, int32_t b) {
        for (int k = 0; normals && k < 3; ++k) {
            if (mesh.nodeNormals[static_cast<size_t>(a * 3 + k)] != mesh.nodeNormals[static_cast<size_t>(b * 3 + k)]) return false;
        }
        return !uvs || (mesh.nodeUVs[static_cast<size_t>(a * 3)] == mesh.nodeUVs[static_cast<size_t>(b * 3)] &&
                        mesh.nodeUVs[static_cast<size_t>(a * 3 + 1)] == mesh.nodeUVs[static_cast<size_t>(b * 3 + 1)]);
    };
    PlyVertexSplit split(mesh.triangleVertexIndices.data(), mesh.triangleNodeIndices.data(),
                         mesh.triangleVertexIndices.size(), static_cast<size_t>(mesh.vertexCount), same,
                         [](int32_t) { return uint64_t{0}; });
    SplitRows rows;
    rows.rowCount = split.RowCount();
    split.EachRow([&](int32_t vertex, int32_t node) {
        rows.rowVertex.push_back(vertex);
        rows.rowNode.push_back(node);
    });
    rows.cornerRow = split.CornerRows();
    return rows;
}

inline void BuildPlyBody(const IndexedMesh& mesh, const SplitRows& split, bool normals, bool uvs, BodyWriter& out) {
    for (size_t row = 0; row < split.rowVertex.size(); ++row) {
        const size_t vertex = static_cast<size_t>(split.rowVertex[row]), node = static_cast<size_t>(split.rowNode[row]);
        const float uv[2] = {mesh.nodeUVs.empty() ? 0.0f : mesh.nodeUVs[node * 3], mesh.nodeUVs.empty() ? 0.0f : mesh.nodeUVs[node * 3 + 1]};
        WritePlyRows(out, &mesh.vertexPositions[vertex * 3], normals ? &mesh.nodeNormals[node * 3] : nullptr,
                     uvs ? uv : nullptr, 1);
    }
    WritePlyFaces(out, split.cornerRow.data(), 0, split.cornerRow.size() / 3);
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
