#pragma once
#include "../../standin.h"
// Ear clipping of one polygon in its plane. Host-internal.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "document/cancel_watch.h"
#include "sdk/geometry/plane_points.h"

namespace XSI::host {

// Cuts the polygon of `points` (counter-clockwise) into points.size() - 2 triangles, appended to
// `triangles` as nodes (firstNode + corner). An ear is a convex corner whose triangle holds no
// other remaining corner (corners at the same place as one of its own, as where a polygon
// touches itself, do not count). The search for the next ear starts at the corner before the
// last cut (after it, when the cut corner was the first that remained), and a polygon that
// crosses itself and has no ear left is cut at the corner where the search began.
// `budget` is the most corners that the tests of ears may look at: once it is spent, the
// corners that remain are cut as a fan from the first of them. False when cancelled; the
// triangles appended so far are then not a cut of the polygon.
bool EarClip(const std::vector<Point2>& points, int32_t firstNode, std::vector<int32_t>& triangles,
             CancelWatch& cancel, size_t budget = std::numeric_limits<size_t>::max());

}  // namespace XSI::host
