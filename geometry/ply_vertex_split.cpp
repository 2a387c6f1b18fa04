/*
 * Finds which corners of an indexed mesh can share a PLY row, and numbers those rows. The
 * constructor links the corners of each vertex and counts the distinct rows; EachRow repeats the
 * same search to report them and to replace each link with a row number. Because the search runs
 * twice, the cornerNodes array, which is not copied, and the answers of `same` and `key` must stay
 * unchanged until EachRow ends.
 */
#include "geometry/ply_vertex_split.h"

#include <unordered_map>

namespace ostrake {
namespace {

// A vertex with more rows than this finds its rows by a key instead of one by one.
constexpr size_t kRowsSearchedInTurn = 16;

}  // namespace

PlyVertexSplit::PlyVertexSplit(const int32_t* cornerVertices, const int32_t* cornerNodes, size_t corners,
                               size_t vertices, SameValues same, ValueKey key)
    : cornerNodes_(cornerNodes), same_(std::move(same)), key_(std::move(key)), head_(vertices, -1), nextOrRow_(corners) {
    // Linked from the last corner back, so that each list runs in corner order.
    for (size_t corner = corners; corner-- > 0;) {
        // Corners 0, 1, 2 with vertices 5, 7, 5 give head_[5] = 0, then nextOrRow_[0] = 2 and
        // nextOrRow_[2] = -1.
        const size_t vertex = static_cast<size_t>(cornerVertices[corner]);
        nextOrRow_[corner] = head_[vertex];
        head_[vertex] = static_cast<int32_t>(corner);
    }
    // The callback does nothing here, so the links survive for EachRow.
    for (size_t vertex = 0; vertex < vertices; ++vertex) {
        rows_ += static_cast<int64_t>(RowsOf(vertex, [](int32_t, size_t) {}));
    }
}

template <typename Found>
size_t PlyVertexSplit::RowsOf(size_t vertex, Found found) {
    firstNodes_.clear();
    std::unordered_map<uint64_t, std::vector<size_t>> byKey;
    for (int32_t corner = head_[vertex]; corner >= 0;) {
        // Read before `found` is called, as EachRow's callback overwrites this link with the
        // corner's row.
        const int32_t next = nextOrRow_[static_cast<size_t>(corner)];
        const int32_t node = cornerNodes_[static_cast<size_t>(corner)];
        // One past the last row stands for "not found" until a match replaces it.
        size_t row = firstNodes_.size();
        if (firstNodes_.size() < kRowsSearchedInTurn) {
            for (size_t r = 0; r < firstNodes_.size(); ++r) {
                if (same_(firstNodes_[r], node)) {
                    row = r;
                    break;
                }
            }
        } else {
            // Built once for a vertex, at the first corner met after 16 rows exist; later rows are
            // added as they are found.
            if (byKey.empty()) {
                for (size_t r = 0; r < firstNodes_.size(); ++r) byKey[key_(firstNodes_[r])].push_back(r);
            }
            std::vector<size_t>& candidates = byKey[key_(node)];
            for (size_t r : candidates) {
                // Different values may share a key, so a candidate still has to be compared.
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
        // r counts within the vertex: if earlier vertices took 5 rows, its row 1 becomes row 6 of
        // the file.
        const size_t count = RowsOf(vertex, [&](int32_t corner, size_t r) {
            nextOrRow_[static_cast<size_t>(corner)] = static_cast<int32_t>(firstRow + static_cast<int64_t>(r));
        });
        for (size_t r = 0; r < count; ++r) row(static_cast<int32_t>(vertex), firstNodes_[r]);
        firstRow += static_cast<int64_t>(count);
    }
    // Assigning an empty vector releases the memory, and the lists are of no use once their links
    // are rows.
    head_ = std::vector<int32_t>();
}

}  // namespace ostrake
