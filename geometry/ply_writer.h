#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/body_writer.h"
#include "geometry/mesh_records.h"

namespace ostrake {

// The PLY vertices of an indexed mesh: one per distinct (vertex, normal, UV) that the triangles
// use, so that every corner keeps its own normal and UV. Rows follow vertex order; a vertex's
// rows follow the order in which the triangles first use them. Only the values that are written
// tell rows apart.
struct PlyVertexSplit {
    std::vector<int32_t> rowVertex;  // the vertex of each row
    std::vector<int32_t> rowNode;    // the node whose normal and UV the row carries
    std::vector<int32_t> cornerRow;  // the row of each triangle corner

    int64_t RowCount() const { return static_cast<int64_t>(rowVertex.size()); }
};

PlyVertexSplit SplitPlyVertices(const IndexedMesh& mesh, bool normals, bool uvs);

// The vertex rows (x y z, then nx ny nz with `normals`, then u and the negated v with `uvs`)
// and the face rows ("3" and the triangle's three 0-based vertex rows). Triangle form: one row
// per corner.
void BuildPlyBody(const CornerMesh& mesh, bool normals, bool uvs, BodyWriter& out);
// Indexed form: one row per row of the split.
void BuildPlyBody(const IndexedMesh& mesh, const PlyVertexSplit& split, bool normals, bool uvs, BodyWriter& out);

// Writes the PLY file: the ASCII header, whose properties follow the switches, then the body.
void WritePlyFile(const std::string& path, const BodySource& body, int64_t vertexCount, int64_t faceCount,
                  bool normals, bool uvs);

}  // namespace ostrake
