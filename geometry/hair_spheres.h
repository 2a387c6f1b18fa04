#pragma once
#include <string>

#include "geometry/piece_stream.h"
#include "xsi_renderhairaccessor.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One hair object as spheres: one of radius 0.2 per vertex of its render hairs, each placed by
// the object's transformation and referring to its material, queued on `out` chunk by chunk as
// `accessor` delivers them (with the "Chunk: " messages). A vertex that is not finite writes no
// sphere, and one error counts them; a transformation that is not finite leaves the object out.
void QueueHairSpheres(const XSI::X3DObject& hair, XSI::CRenderHairAccessor& accessor, const std::string& materialName,
                      PieceStream& out);

}  // namespace ostrake
