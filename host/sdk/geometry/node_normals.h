#pragma once
#include "../../standin.h"
// Node normals as the host computes them for meshes that carry none. Host-internal.
#include <cstdint>
#include <vector>

#include "document/scene_data.h"

namespace XSI::host {

// One unit normal per node: the polygon normals around the node's vertex, weighted by area,
// averaged over the polygons that meet the node's own polygon at no more than
// `discontinuityDegrees` (a sharper meeting is a hard edge). 180 degrees or more: smooth.
std::vector<Vec3> ComputeNodeNormals(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygonSizes,
                                     const std::vector<int32_t>& polygonVertices, double discontinuityDegrees);

}  // namespace XSI::host
