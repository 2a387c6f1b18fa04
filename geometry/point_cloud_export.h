#pragma once
#include "geometry/piece_stream.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One point cloud: an emitting sphere per particle at its world position (the cloud's
// transformation at the export time applied), its radius the particle's "Size" ("0.2" without
// one), queued on `out`. Logs "Size value: " for every element of the "Size" array.
void ExportPointCloudShapes(const XSI::X3DObject& cloud, PieceStream& out);

}  // namespace ostrake
