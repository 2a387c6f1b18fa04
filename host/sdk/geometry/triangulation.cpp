/*
 * Cuts each polygon of a mesh into triangles, choosing the cheapest method that its shape allows.
 * Triangles, convex polygons and polygons without a usable normal become fans at once; the others
 * are flattened to two dimensions and cut there. Triangles are appended to one shared list as node
 * numbers, so each polygon has to be given the node at which it starts.
 */
#include "sdk/geometry/triangulation.h"

#include <algorithm>
#include <cmath>

#include "sdk/geometry/ear_clipping.h"
#include "sdk/geometry/plane_points.h"
#include "sdk/geometry/polygon_math.h"
#include "sdk/geometry/sweep_triangulation.h"

namespace XSI::host {
namespace {

// Whether every turn of the polygon goes the way of its normal (collinear corners allowed).
bool IsConvex(const std::vector<Vec3>& positions, const int32_t* vertices, int32_t count, const Vec3& normal) {
    const double normalLength = Length(normal);
    for (int32_t k = 0; k < count; ++k) {
        const Vec3& a = positions[static_cast<size_t>(vertices[k])];
        const Vec3& b = positions[static_cast<size_t>(vertices[(k + 1) % count])];
        const Vec3& c = positions[static_cast<size_t>(vertices[(k + 2) % count])];
        const Vec3 first = Sub(b, a), second = Sub(c, b);
        const double turn = Dot(Cross(first, second), normal);
        // The limit grows with both edges and the normal, so the test does not depend on the
        // mesh's scale: roughly, a sine below -1e-12 counts as a turn the wrong way.
        if (turn < -1e-12 * Length(first) * Length(second) * normalLength) return false;
    }
    return true;
}

// The corners in the polygon's plane, counter-clockwise: the normal's largest axis dropped.
std::vector<Point2> Project(const std::vector<Vec3>& positions, const int32_t* vertices, int32_t count,
                            const Vec3& normal) {
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(normal[static_cast<size_t>(i)]) > std::fabs(normal[static_cast<size_t>(axis)])) axis = i;
    }
    const size_t first = static_cast<size_t>((axis + 1) % 3), second = static_cast<size_t>((axis + 2) % 3);
    // The two kept axes follow the dropped one in cyclic order, which keeps the winding for a
    // positive normal. For a negative one the first coordinate is mirrored: with normal (0, 0,
    // -1), the point (x, y, z) becomes (-x, y).
    const double flip = normal[static_cast<size_t>(axis)] < 0 ? -1.0 : 1.0;
    std::vector<Point2> points(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const Vec3& p = positions[static_cast<size_t>(vertices[k])];
        points[static_cast<size_t>(k)] = {p[first] * flip, p[second]};
    }
    return points;
}

// The corner tests that ear clipping may make on a large polygon the sweep could not cut:
// 16 n log2 n, so that no polygon takes longer than n log n.
size_t ClippingBudget(int32_t count) {
    // For 1024 corners this allows 16 * 1024 * 10 = 163840 tests.
    const double n = static_cast<double>(count);
    return static_cast<size_t>(16.0 * n * std::log2(n));
}

// False when cancelled.
bool TriangulatePolygon(const std::vector<Vec3>& positions, const int32_t* vertices, int32_t count, int32_t firstNode,
                        std::vector<int32_t>& triangles, CancelWatch& cancel) {
    if (count < 3) return true;
    const Vec3 normal = count == 3 ? Vec3{} : PolygonNormal(positions, vertices, count);
    // A zero normal gives no plane to project onto, so such a polygon also becomes a fan. Five
    // corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4), each shifted by `firstNode`.
    if (count == 3 || Length(normal) == 0.0 || IsConvex(positions, vertices, count, normal)) {
        for (int32_t k = 1; k + 1 < count; ++k) triangles.insert(triangles.end(), {firstNode, firstNode + k, firstNode + k + 1});
        return true;
    }
    const std::vector<Point2> points = Project(positions, vertices, count, normal);
    if (count <= kLargestEarClippedPolygon) return EarClip(points, firstNode, triangles, cancel);
    if (SweepTriangulate(points, firstNode, triangles, cancel)) return true;
    // The sweep returns false both for a cancel and for a polygon it cannot cut, so the watch is
    // asked which it was. Nothing was appended in either case, so clipping starts from an
    // unchanged list.
    return !cancel.Cancelled(0) && EarClip(points, firstNode, triangles, cancel, ClippingBudget(count));
}

}  // namespace

bool TriangulateMesh(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygonSizes,
                     const std::vector<int32_t>& polygonVertices, std::vector<int32_t>& triangles, CancelWatch& cancel) {
    triangles.clear();
    size_t corners = 0;
    for (int32_t size : polygonSizes) corners += size >= 3 ? static_cast<size_t>(size - 2) * 3 : 0;
    triangles.reserve(corners);
    int32_t firstNode = 0;
    for (int32_t size : polygonSizes) {
        if (cancel.Cancelled(static_cast<size_t>(std::max(size, 1))) ||
            !TriangulatePolygon(positions, polygonVertices.data() + firstNode, size, firstNode, triangles, cancel)) {
            triangles.clear();
            return false;
        }
        // Polygons without triangles still use up their nodes: sizes 4, 2 and 3 start at nodes 0,
        // 4 and 6.
        firstNode += size;
    }
    return true;
}

}  // namespace XSI::host
