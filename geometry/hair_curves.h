#pragma once
#include <string>
#include <vector>

#include "export/common/side_file_reuse.h"

#include "geometry/hair_reading.h"
#include "geometry/piece_stream.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One hair object as the renderer's hair shape: segments of cylinders along the strands, read
// from a binary hair file "<scene stem>_<object>.hair", one radius per shape (HairBands: one
// shape per radius band where the strands' radii differ by more than a factor of two). The
// strands are read twice: first, from `first`, for their counts and radii, with the "Chunk: "
// messages; then again for the files. A strand with a value that is not finite is left out,
// and one error counts them; a transformation that is not finite leaves the object out. The
// shape elements are queued on `out`.
void QueueHairCurves(const XSI::X3DObject& hair, const RenderHairs& hairs, XSI::CRenderHairAccessor& first,
                     const std::string& materialName, PieceStream& out);

// One hair file that an object's export would write: its name in the scene and its digest.
struct HairFileIdentity {
    std::string fileName;
    SideFileReuse::Digest digest;
};
// The hair files that QueueHairCurves would write for the object at the export time, by shape,
// named in the current export; the strands are read as it reads them, and nothing is written or
// logged.
std::vector<HairFileIdentity> HairCurveFiles(const XSI::X3DObject& hair, const RenderHairs& hairs,
                                             XSI::CRenderHairAccessor& first);

}  // namespace ostrake
