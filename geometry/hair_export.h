#pragma once
#include <vector>

#include "geometry/hair_curves.h"
#include "geometry/piece_stream.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One hair object: its render hairs, read in chunks of 10000 so that one chunk's vertices are
// held at a time, as a sphere per vertex (hair_spheres.h), or with `bhaircurves` on as the
// renderer's hair shape with its hair files (hair_curves.h); the shapes are queued on `out`.
// With "InstanceEnabled" on nothing is written, but every message is logged.
void ExportHairShapes(const XSI::X3DObject& hair, PieceStream& out);

// The hair files that the object's export would write at the export time (with `bhaircurves`
// on, the renderer's hair shapes; none otherwise), named in the current export; nothing is
// written or logged.
std::vector<HairFileIdentity> HairSideFiles(const XSI::X3DObject& hair);

// The render hairs asked for: "TotalHairs" x "RenderPercentage" / 100, in 64-bit integers.
int64_t RequestedHairCount(int64_t totalHairs, int64_t renderPercentage);

}  // namespace ostrake
