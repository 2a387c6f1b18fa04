#pragma once
#include "../../standin.h"
// The triangulation of large polygons, in O(n log n). Host-internal.
#include <cstdint>
#include <vector>

#include "document/cancel_watch.h"
#include "sdk/geometry/plane_points.h"

namespace XSI::host {

// Cuts the simple polygon of `points` (counter-clockwise, at least four corners) into
// points.size() - 2 triangles in its winding, appended to `triangles` as nodes (firstNode +
// corner): split into monotone pieces (monotone_pieces.h), each piece cut along the sweep with a
// stack of the corners still to be joined. False, with nothing appended, when the polygon is
// not simple enough for the sweep (it crosses itself, or a triangle would turn the wrong way) or
// when cancelled.
bool SweepTriangulate(const std::vector<Point2>& points, int32_t firstNode, std::vector<int32_t>& triangles,
                      CancelWatch& cancel);

}  // namespace XSI::host
