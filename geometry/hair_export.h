#pragma once
#include "geometry/piece_stream.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One hair object: a sphere per vertex of its render hairs, each placed by the object's
// transformation and referring to its material, queued on `out`. The render hairs are
// read in chunks of 10000, so that one chunk's vertices are held at a time; with
// "InstanceEnabled" on nothing is written, but every message is logged.
void ExportHairShapes(const XSI::X3DObject& hair, PieceStream& out);

// The render hairs asked for: "TotalHairs" x "RenderPercentage" / 100, in 64-bit integers.
int64_t RequestedHairCount(int64_t totalHairs, int64_t renderPercentage);

}  // namespace ostrake
