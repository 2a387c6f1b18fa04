#include "geometry/ply_writer.h"

#include <cstring>

#include "export/scene_text.h"

namespace ostrake {
namespace {

// One vertex row: position, then the normal and the UV as the switches ask (v negated).
template <typename Position, typename Attribute>
void WriteVertexRow(BodyWriter& out, const Position* position, const Attribute* normal, const Attribute* uv) {
    char* at = out.Number(out.Line(), position[0]);
    at = out.Numbers(at, position + 1, 2);
    if (normal) at = out.Numbers(at, normal, 3);
    if (uv) {
        const Attribute flipped[2] = {uv[0], Attribute{0} - uv[1]};
        at = out.Numbers(at, flipped, 2);
    }
    out.EndLine(Put(at, '\n'));
}

void WriteFaceRow(BodyWriter& out, int64_t a, int64_t b, int64_t c) {
    char* at = Put(out.Line(), '3');
    at = PutInteger(Put(at, ' '), a);
    at = PutInteger(Put(at, ' '), b);
    out.EndLine(Put(PutInteger(Put(at, ' '), c), '\n'));
}

// Whether two nodes write the same normal and UV.
bool SameAttributes(const IndexedMesh& mesh, int32_t a, int32_t b, bool normals, bool uvs) {
    const size_t i = static_cast<size_t>(a) * 3, j = static_cast<size_t>(b) * 3;
    if (normals) {
        for (size_t k = 0; k < 3; ++k) {
            if (mesh.nodeNormals[i + k] != mesh.nodeNormals[j + k]) return false;
        }
    }
    return !uvs || (mesh.nodeUVs[i] == mesh.nodeUVs[j] && mesh.nodeUVs[i + 1] == mesh.nodeUVs[j + 1]);
}

}  // namespace

PlyVertexSplit SplitPlyVertices(const IndexedMesh& mesh, bool normals, bool uvs) {
    const size_t corners = mesh.triangleVertexIndices.size();
    const size_t vertices = static_cast<size_t>(mesh.vertexCount);
    // The corners of each vertex, in corner order, as offsets into one list.
    std::vector<int32_t> start(vertices + 1, 0);
    for (int32_t vertex : mesh.triangleVertexIndices) ++start[static_cast<size_t>(vertex) + 1];
    for (size_t v = 0; v < vertices; ++v) start[v + 1] += start[v];
    std::vector<int32_t> cornersOf(corners);
    {
        std::vector<int32_t> next(start.begin(), start.end() - 1);
        for (size_t corner = 0; corner < corners; ++corner) {
            cornersOf[static_cast<size_t>(next[static_cast<size_t>(mesh.triangleVertexIndices[corner])]++)] =
                static_cast<int32_t>(corner);
        }
    }

    PlyVertexSplit split;
    split.cornerRow.resize(corners);
    split.rowVertex.reserve(vertices);
    split.rowNode.reserve(vertices);
    for (size_t v = 0; v < vertices; ++v) {
        const size_t firstRow = split.rowVertex.size();
        for (int32_t k = start[v]; k < start[v + 1]; ++k) {
            const size_t corner = static_cast<size_t>(cornersOf[static_cast<size_t>(k)]);
            const int32_t node = mesh.triangleNodeIndices[corner];
            size_t row = firstRow;
            while (row < split.rowVertex.size() && !SameAttributes(mesh, split.rowNode[row], node, normals, uvs)) ++row;
            if (row == split.rowVertex.size()) {
                split.rowVertex.push_back(static_cast<int32_t>(v));
                split.rowNode.push_back(node);
            }
            split.cornerRow[corner] = static_cast<int32_t>(row);
        }
    }
    return split;
}

void BuildPlyBody(const CornerMesh& mesh, bool normals, bool uvs, BodyWriter& out) {
    const size_t corners = static_cast<size_t>(mesh.triangleCount) * 3;
    for (size_t c = 0; c < corners; ++c) {
        WriteVertexRow(out, &mesh.positions[c * 3], normals ? &mesh.normals[c * 3] : nullptr,
                       uvs ? &mesh.uvs[c * 2] : nullptr);
    }
    for (int64_t t = 0; t < mesh.triangleCount; ++t) WriteFaceRow(out, 3 * t, 3 * t + 1, 3 * t + 2);
}

void BuildPlyBody(const IndexedMesh& mesh, const PlyVertexSplit& split, bool normals, bool uvs, BodyWriter& out) {
    for (size_t row = 0; row < split.rowVertex.size(); ++row) {
        const size_t vertex = static_cast<size_t>(split.rowVertex[row]), node = static_cast<size_t>(split.rowNode[row]);
        WriteVertexRow(out, &mesh.vertexPositions[vertex * 3], normals ? &mesh.nodeNormals[node * 3] : nullptr,
                       uvs ? &mesh.nodeUVs[node * 3] : nullptr);
    }
    const int32_t* rows = split.cornerRow.data();
    for (size_t t = 0; t < static_cast<size_t>(mesh.triangleCount); ++t) {
        WriteFaceRow(out, rows[t * 3], rows[t * 3 + 1], rows[t * 3 + 2]);
    }
}

void WritePlyFile(const std::string& path, const BodySource& body, int64_t vertexCount, int64_t faceCount,
                  bool normals, bool uvs) {
    std::string header =
        "ply\n"
        "format ascii 1.0\n"
        "comment created with Ostrake; Velorin Exporter for Autodesk Softimage\n";
    header += "element vertex " + text::Number(vertexCount) + "\n";
    header += "property float x\nproperty float y\nproperty float z\n";
    if (normals) header += "property float nx\nproperty float ny\nproperty float nz\n";
    if (uvs) header += "property float u\nproperty float v\n";
    header += "element face " + text::Number(faceCount) + "\n";
    header += "property list uchar uint vertex_indices\n";
    header += "end_header\n";
    WriteBodyFile(path, header, body);
}

}  // namespace ostrake
