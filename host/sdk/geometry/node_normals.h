#pragma once
#include "../../standin.h"
// Node normals as the host computes them for meshes that carry none. Host-internal.
#include <cstdint>
#include <vector>

#include "document/cancel_watch.h"
#include "document/scene_data.h"

namespace XSI::host {

// One unit normal per node: the area-weighted normals of the polygons whose nodes it shares a
// normal with. Around a vertex, nodes share a normal across each edge that two polygons share
// and where they meet at no more than `discontinuityDegrees` (a sharper edge, a border and an
// edge of more than two polygons are hard). 180 degrees or more: every node of a vertex shares
// its normal. Time: the edges grouped by their first vertex and sorted within each group, so a
// vertex of any number of polygons costs no more than its polygons. False when `cancel` found
// the command cancelled; `normals` is then empty.
bool ComputeNodeNormals(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygonSizes,
                        const std::vector<int32_t>& polygonVertices, double discontinuityDegrees,
                        std::vector<Vec3>& normals, CancelWatch& cancel);

}  // namespace XSI::host
