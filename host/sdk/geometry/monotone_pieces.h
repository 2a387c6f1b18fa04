#pragma once
#include "../../standin.h"
// A polygon split into pieces that are monotone along a sweep, for the triangulation of large
// polygons. Host-internal.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/cancel_watch.h"
#include "sdk/geometry/plane_points.h"

namespace XSI::host {

// The sweep's order of corners, from top to bottom: higher v first, then lower u, then the lower
// corner number (for corners at one place), so that no two corners are level.
inline bool SweepsBefore(const std::vector<Point2>& points, int32_t a, int32_t b) {
    const Point2 &p = points[static_cast<size_t>(a)], &q = points[static_cast<size_t>(b)];
    if (p.v != q.v) return p.v > q.v;
    if (p.u != q.u) return p.u < q.u;
    return a < b;
}

// The pieces one after the other, each its corners in the polygon's order.
struct MonotonePieces {
    std::vector<int32_t> corners;
    std::vector<size_t> ends;  // where each piece's corners end in `corners`
};

// Splits the polygon of `points` (counter-clockwise, at least four corners) by diagonals into
// pieces that no line of the sweep crosses more than twice: a sweep from top to bottom keeps the
// edges that have the polygon on their right, ordered along the sweep line, and joins each corner
// where the polygon splits or merges to the corner that last saw the edge to its left (de Berg
// et al., Computational Geometry, chapter 3). Time O(n log n). False when the sweep finds that
// the polygon is not simple (an edge missing where one must be, diagonals that cross) or when
// cancelled.
bool SplitIntoMonotonePieces(const std::vector<Point2>& points, MonotonePieces& pieces, CancelWatch& cancel);

}  // namespace XSI::host
