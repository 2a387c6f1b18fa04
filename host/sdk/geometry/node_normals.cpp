#include "sdk/geometry/node_normals.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "sdk/geometry/polygon_math.h"

namespace XSI::host {
namespace {

// Nodes that share one normal: classes of a union-find, each named by its smallest node.
class NodeClasses {
public:
    explicit NodeClasses(size_t nodes) : parent_(nodes) { std::iota(parent_.begin(), parent_.end(), 0); }

    int32_t Find(int32_t node) {
        while (parent_[static_cast<size_t>(node)] != node) {
            int32_t& up = parent_[static_cast<size_t>(node)];
            up = parent_[static_cast<size_t>(up)];
            node = up;
        }
        return node;
    }
    void Join(int32_t a, int32_t b) {
        a = Find(a), b = Find(b);
        if (a != b) parent_[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int32_t> parent_;
};

// One side of a polygon edge: the nodes at its two ends, in the polygon's winding, and the
// edge's other vertex (the larger of its two).
struct EdgeSide {
    uint32_t other;
    int32_t from, to;
};

struct MeshView {
    const std::vector<int32_t>& sizes;
    const std::vector<int32_t>& vertices;
};

// Calls visit(smaller vertex, side) for each side of an edge between two distinct vertices.
template <typename Visit>
void ForEachSide(const MeshView& mesh, Visit visit) {
    for (size_t p = 0, first = 0; p < mesh.sizes.size(); first += static_cast<size_t>(mesh.sizes[p]), ++p) {
        const size_t size = static_cast<size_t>(mesh.sizes[p]);
        for (size_t k = 0; k < size; ++k) {
            const int32_t from = static_cast<int32_t>(first + k), to = static_cast<int32_t>(first + (k + 1) % size);
            const uint32_t a = static_cast<uint32_t>(mesh.vertices[static_cast<size_t>(from)]);
            const uint32_t b = static_cast<uint32_t>(mesh.vertices[static_cast<size_t>(to)]);
            if (a != b) visit(std::min(a, b), EdgeSide{std::max(a, b), from, to});
        }
    }
}

// The edge sides grouped by their smaller vertex (a counting sort), each group sorted by the
// other vertex and then the first node, so that the sides of one edge come together in node
// order. `starts` gets where each vertex's group begins. False when cancelled.
bool GroupSides(const MeshView& mesh, size_t vertexCount, std::vector<EdgeSide>& sides, std::vector<size_t>& starts,
                CancelWatch& cancel) {
    starts.assign(vertexCount + 1, 0);
    ForEachSide(mesh, [&](uint32_t a, const EdgeSide&) { ++starts[a + 1]; });
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    if (cancel.Cancelled(mesh.vertices.size())) return false;
    sides.resize(starts.back());
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    ForEachSide(mesh, [&](uint32_t a, const EdgeSide& side) { sides[next[a]++] = side; });
    for (size_t v = 0; v < vertexCount; ++v) {
        const auto begin = sides.begin() + static_cast<std::ptrdiff_t>(starts[v]);
        const auto end = sides.begin() + static_cast<std::ptrdiff_t>(starts[v + 1]);
        std::sort(begin, end, [](const EdgeSide& x, const EdgeSide& y) {
            return x.other != y.other ? x.other < y.other : x.from < y.from;
        });
        if (cancel.Cancelled(1 + static_cast<size_t>(end - begin))) return false;
    }
    return true;
}

// An edge that two polygons share is smooth when they meet at no more than the angle: across
// it, the nodes at each of its ends share a normal. An edge of one polygon or of more than two
// is a border. False when cancelled.
bool JoinAcrossSmoothEdges(const MeshView& mesh, size_t vertexCount, const std::vector<Vec3>& unit,
                           const std::vector<int32_t>& polygonOfNode, double discontinuityDegrees, NodeClasses& classes,
                           CancelWatch& cancel) {
    std::vector<EdgeSide> sides;
    std::vector<size_t> starts;
    if (!GroupSides(mesh, vertexCount, sides, starts, cancel)) return false;
    const double smoothest = std::cos(discontinuityDegrees * std::numbers::pi / 180.0);
    for (size_t v = 0; v < vertexCount; ++v) {
        for (size_t i = starts[v], last = starts[v + 1]; i < last;) {
            size_t end = i + 1;
            while (end < last && sides[end].other == sides[i].other) ++end;
            if (end - i == 2) {
                const EdgeSide &one = sides[i], &other = sides[i + 1];
                const Vec3& n1 = unit[static_cast<size_t>(polygonOfNode[static_cast<size_t>(one.from)])];
                const Vec3& n2 = unit[static_cast<size_t>(polygonOfNode[static_cast<size_t>(other.from)])];
                if (Dot(n1, n2) >= smoothest - 1e-12) {
                    const bool sameWay = mesh.vertices[static_cast<size_t>(one.from)] ==
                                         mesh.vertices[static_cast<size_t>(other.from)];
                    classes.Join(one.from, sameWay ? other.from : other.to);
                    classes.Join(one.to, sameWay ? other.to : other.from);
                }
            }
            i = end;
        }
        if (cancel.Cancelled(1 + starts[v + 1] - starts[v])) return false;
    }
    return true;
}

}  // namespace

bool ComputeNodeNormals(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygonSizes,
                        const std::vector<int32_t>& polygonVertices, double discontinuityDegrees,
                        std::vector<Vec3>& normals, CancelWatch& cancel) {
    normals.clear();
    const size_t polygonCount = polygonSizes.size(), nodes = polygonVertices.size();
    std::vector<Vec3> weighted(polygonCount), unit(polygonCount);
    std::vector<int32_t> polygonOfNode(nodes);
    for (size_t p = 0, node = 0; p < polygonCount; ++p) {
        const int32_t size = polygonSizes[p];
        weighted[p] = PolygonNormal(positions, polygonVertices.data() + node, size);
        unit[p] = Normalized(weighted[p]);
        for (int32_t k = 0; k < size; ++k) polygonOfNode[node++] = static_cast<int32_t>(p);
        if (cancel.Cancelled(static_cast<size_t>(size))) return false;
    }

    NodeClasses classes(nodes);
    if (discontinuityDegrees >= 180.0) {
        // Smooth everywhere: all the nodes of a vertex share its normal.
        std::vector<int32_t> firstNode(positions.size(), -1);
        for (size_t node = 0; node < nodes; ++node) {
            int32_t& first = firstNode[static_cast<size_t>(polygonVertices[node])];
            if (first < 0) first = static_cast<int32_t>(node);
            else classes.Join(first, static_cast<int32_t>(node));
        }
    } else if (!JoinAcrossSmoothEdges({polygonSizes, polygonVertices}, positions.size(), unit, polygonOfNode,
                                      discontinuityDegrees, classes, cancel)) {
        return false;
    }

    // Each class's normal: the area-weighted polygon normals of its nodes, added in node order.
    std::vector<Vec3> sums(nodes, Vec3{0.0, 0.0, 0.0});
    std::vector<int32_t> root(nodes);
    for (size_t node = 0; node < nodes; ++node) {
        root[node] = classes.Find(static_cast<int32_t>(node));
        Vec3& sum = sums[static_cast<size_t>(root[node])];
        sum = Add(sum, weighted[static_cast<size_t>(polygonOfNode[node])]);
        if (cancel.Cancelled()) return false;
    }
    normals.resize(nodes);
    for (size_t node = 0; node < nodes; ++node) {
        const Vec3 normal = Normalized(sums[static_cast<size_t>(root[node])]);
        normals[node] = Length(normal) > 0.0 ? normal : unit[static_cast<size_t>(polygonOfNode[node])];
    }
    return true;
}

}  // namespace XSI::host
