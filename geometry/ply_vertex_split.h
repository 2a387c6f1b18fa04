#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ostrake {

// The PLY vertices of an indexed mesh: one row per distinct (vertex, normal, UV) that the
// triangles use, so that every corner keeps its own normal and UV. Rows follow vertex order; a
// vertex's rows follow the order in which its corners (in corner order) first use them. Only
// the values that are written tell rows apart. It keeps one integer per corner and one per
// vertex: the corners of each vertex as linked lists, which become the corners' rows.
class PlyVertexSplit {
public:
    // Whether two nodes (of one vertex) write the same values.
    using SameValues = std::function<bool(int32_t nodeA, int32_t nodeB)>;
    // A key of a node's written values: nodes with the same values have the same key.
    using ValueKey = std::function<uint64_t(int32_t node)>;

    PlyVertexSplit(const int32_t* cornerVertices, const int32_t* cornerNodes, size_t corners, size_t vertices,
                   SameValues same, ValueKey key);

    int64_t RowCount() const { return rows_; }
    // Walks the rows in order, giving each row's vertex and the node whose values it carries;
    // afterwards CornerRows gives the row of every corner. Once only.
    void EachRow(const std::function<void(int32_t vertex, int32_t node)>& row);
    const std::vector<int32_t>& CornerRows() const { return nextOrRow_; }

private:
    // The rows of one vertex: calls `found` with each corner and its row among the vertex's rows.
    template <typename Found>
    size_t RowsOf(size_t vertex, Found found);

    const int32_t* cornerNodes_;
    SameValues same_;
    ValueKey key_;
    std::vector<int32_t> head_;       // each vertex's first corner, or -1
    std::vector<int32_t> nextOrRow_;  // each corner's next corner of its vertex; after EachRow its row
    std::vector<int32_t> firstNodes_;
    int64_t rows_ = 0;
};

}  // namespace ostrake
