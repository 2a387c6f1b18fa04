#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace ostrake {

// The vertex rows of a mesh in triangle form, whose corners are read from the host in pieces:
// corners of one host vertex that write the same values become one row. Only the host's vertex
// says which corners may be one, so values are compared between corners of one vertex only.
// Rows follow vertex order; a vertex's rows follow the order in which its corners, in corner
// order, first use them (as the indexed form's rows do, geometry/ply_vertex_split.h).
//
// It keeps 4 bytes per host vertex (its first corner, then its row), and 12 for each row of a
// vertex with several rows (the corner that stands for the row, the next row, its number); the
// corners' values stay with the host. Three passes over the corners use it: Add, EachRow, RowOf.
class SharedCorners {
public:
    // Whether two corners of one vertex write the same values, the earlier corner first.
    using SameValues = std::function<bool(uint32_t earlier, uint32_t later)>;
    // A key of a corner's written values: corners with the same values have the same key.
    using ValueKey = std::function<uint64_t(uint32_t corner)>;

    // The most corners a mesh may have for its corners to be shared (a little over a billion).
    static constexpr int64_t kMaxCorners = (int64_t{1} << 30) - 1;

    SharedCorners(SameValues same, ValueKey key) : same_(std::move(same)), key_(std::move(key)) {}

    // The corners in corner order, each with its host vertex; true when it is its vertex's
    // first corner. (A vertex of one row is settled here; the others elsewhere.)
    bool Add(uint32_t corner, uint32_t vertex) {
        if (vertex < slots_.size()) {
            uint32_t& slot = slots_[vertex];
            if (slot == kNone) {
                slot = corner;
                ++rows_;
                return true;
            }
            if ((slot & kSplit) == 0 && same_(slot, corner)) return false;
        }
        return AddOther(corner, vertex);
    }
    int64_t RowCount() const { return rows_; }
    // Walks the rows in order, giving each row's vertex and the corner whose values it carries;
    // afterwards RowOf gives the row of every corner. Once only.
    void EachRow(const std::function<void(uint32_t vertex, uint32_t corner)>& row);
    uint32_t RowOf(uint32_t corner, uint32_t vertex) const {
        const uint32_t slot = slots_[vertex];
        return (slot & kSplit) == 0 ? slot : SplitRowOf(corner, vertex, slot);
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    // A vertex's slot with this flag names the first entry of its chain of rows.
    static constexpr uint32_t kSplit = 1u << 31;

    // A row of a vertex with several: a chain in the order the rows were found. While the
    // corners are added, the chain's first entry keeps the index of its last in `row`.
    struct Row {
        uint32_t corner, next, row;
    };

    bool AddOther(uint32_t corner, uint32_t vertex);
    uint32_t SplitRowOf(uint32_t corner, uint32_t vertex, uint32_t slot) const;
    // The entry of the vertex's rows whose corner writes the corner's values, or kNone.
    uint32_t Find(uint32_t vertex, uint32_t slot, uint32_t corner) const;
    void Append(uint32_t vertex, uint32_t& slot, uint32_t corner);
    // A vertex with many rows finds them by a key instead of one by one.
    void IndexByKey(uint32_t vertex, uint32_t& slot);
    uint64_t KeyOf(uint32_t vertex, uint32_t corner) const;

    SameValues same_;
    ValueKey key_;
    // Each vertex: none, its first corner (then its row), or, with the split flag, the first
    // entry of its chain.
    std::vector<uint32_t> slots_;
    std::vector<Row> chains_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> byKey_;  // entries of vertices with many rows
    int64_t rows_ = 0;
};

}  // namespace ostrake
