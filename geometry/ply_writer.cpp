#include "geometry/ply_writer.h"

#include <unordered_map>

#include "export/common/scene_text.h"

namespace ostrake {
namespace {

// A vertex with more rows than this finds its rows by a key instead of one by one.
constexpr size_t kRowsSearchedInTurn = 16;

}  // namespace

void WritePlyRows(BodyWriter& out, const double* positions, const float* normals, const float* uvs, size_t count) {
    for (size_t r = 0; r < count; ++r) {
        const float xyz[3] = {static_cast<float>(positions[r * 3]), static_cast<float>(positions[r * 3 + 1]),
                              static_cast<float>(positions[r * 3 + 2])};
        char* at = out.Number(out.Line(), xyz[0]);
        at = out.Numbers(at, xyz + 1, 2);
        if (normals) at = out.Numbers(at, normals + r * 3, 3);
        if (uvs) {
            const float flipped[2] = {uvs[r * 2], 0.0f - uvs[r * 2 + 1]};
            at = out.Numbers(at, flipped, 2);
        }
        out.EndLine(Put(at, '\n'));
    }
}

void WritePlyFaces(BodyWriter& out, const int32_t* rows, int64_t firstTriangle, size_t triangleCount) {
    for (size_t t = 0; t < triangleCount; ++t) {
        const int64_t first = (firstTriangle + static_cast<int64_t>(t)) * 3;
        const int64_t a = rows ? rows[t * 3] : first, b = rows ? rows[t * 3 + 1] : first + 1,
                      c = rows ? rows[t * 3 + 2] : first + 2;
        char* at = Put(out.Line(), '3');
        at = PutInteger(Put(at, ' '), a);
        at = PutInteger(Put(at, ' '), b);
        out.EndLine(Put(PutInteger(Put(at, ' '), c), '\n'));
    }
}

std::string PlyHeader(int64_t vertexCount, int64_t faceCount, bool normals, bool uvs) {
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
    return header;
}

PlyVertexSplit::PlyVertexSplit(const int32_t* cornerVertices, const int32_t* cornerNodes, size_t corners,
                               size_t vertices, SameValues same, ValueKey key)
    : cornerNodes_(cornerNodes), same_(std::move(same)), key_(std::move(key)), head_(vertices, -1), nextOrRow_(corners) {
    // Linked from the last corner back, so that each list runs in corner order.
    for (size_t corner = corners; corner-- > 0;) {
        const size_t vertex = static_cast<size_t>(cornerVertices[corner]);
        nextOrRow_[corner] = head_[vertex];
        head_[vertex] = static_cast<int32_t>(corner);
    }
    for (size_t vertex = 0; vertex < vertices; ++vertex) {
        rows_ += static_cast<int64_t>(RowsOf(vertex, [](int32_t, size_t) {}));
    }
}

template <typename Found>
size_t PlyVertexSplit::RowsOf(size_t vertex, Found found) {
    firstNodes_.clear();
    std::unordered_map<uint64_t, std::vector<size_t>> byKey;
    for (int32_t corner = head_[vertex]; corner >= 0;) {
        const int32_t next = nextOrRow_[static_cast<size_t>(corner)];
        const int32_t node = cornerNodes_[static_cast<size_t>(corner)];
        size_t row = firstNodes_.size();
        if (firstNodes_.size() < kRowsSearchedInTurn) {
            for (size_t r = 0; r < firstNodes_.size(); ++r) {
                if (same_(firstNodes_[r], node)) {
                    row = r;
                    break;
                }
            }
        } else {
            if (byKey.empty()) {
                for (size_t r = 0; r < firstNodes_.size(); ++r) byKey[key_(firstNodes_[r])].push_back(r);
            }
            std::vector<size_t>& candidates = byKey[key_(node)];
            for (size_t r : candidates) {
                if (same_(firstNodes_[r], node)) {
                    row = r;
                    break;
                }
            }
            if (row == firstNodes_.size()) candidates.push_back(row);
        }
        if (row == firstNodes_.size()) firstNodes_.push_back(node);
        found(corner, row);
        corner = next;
    }
    return firstNodes_.size();
}

void PlyVertexSplit::EachRow(const std::function<void(int32_t vertex, int32_t node)>& row) {
    int64_t firstRow = 0;
    for (size_t vertex = 0; vertex < head_.size(); ++vertex) {
        const size_t count = RowsOf(vertex, [&](int32_t corner, size_t r) {
            nextOrRow_[static_cast<size_t>(corner)] = static_cast<int32_t>(firstRow + static_cast<int64_t>(r));
        });
        for (size_t r = 0; r < count; ++r) row(static_cast<int32_t>(vertex), firstNodes_[r]);
        firstRow += static_cast<int64_t>(count);
    }
    head_ = std::vector<int32_t>();
}

}  // namespace ostrake
