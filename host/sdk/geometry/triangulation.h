#pragma once
#include "../../standin.h"
// The host's triangulation of polygon meshes. Host-internal.
#include <cstdint>
#include <vector>

#include "document/cancel_watch.h"
#include "document/scene_data.h"

namespace XSI::host {

// Polygons of up to this many corners are cut by ear clipping; larger ones by a sweep, whose
// time grows as n log n where ear clipping's can grow as n squared.
constexpr int32_t kLargestEarClippedPolygon = 128;

// The triangles of a mesh, polygon by polygon: for each triangle its three nodes (polygon
// corners, numbered over the whole mesh) in the polygon's winding. A convex polygon becomes a
// fan from its first corner; a concave one is cut in its plane, by ear clipping
// (ear_clipping.h) up to kLargestEarClippedPolygon corners, else by a sweep
// (sweep_triangulation.h); a large polygon that the sweep cannot cut (it crosses itself) is
// clipped by ears within a budget of n log n corner tests, the rest as a fan. Polygons with
// fewer than three corners give no triangle. False when `cancel` found the command cancelled;
// `triangles` is then empty.
bool TriangulateMesh(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygonSizes,
                     const std::vector<int32_t>& polygonVertices, std::vector<int32_t>& triangles, CancelWatch& cancel);

}  // namespace XSI::host
