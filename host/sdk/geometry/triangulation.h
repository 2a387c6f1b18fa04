#pragma once
#include "../../standin.h"
// The host's triangulation of polygon meshes. Host-internal.
#include <cstdint>
#include <vector>

#include "document/scene_data.h"

namespace XSI::host {

// The triangles of a mesh, polygon by polygon: for each triangle its three nodes (polygon
// corners, numbered over the whole mesh) in the polygon's winding. A convex polygon becomes a
// fan from its first corner; a concave one is cut by ear clipping in its plane. Polygons with
// fewer than three corners give no triangle.
std::vector<int32_t> TriangulateMesh(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygonSizes,
                                     const std::vector<int32_t>& polygonVertices);

}  // namespace XSI::host
