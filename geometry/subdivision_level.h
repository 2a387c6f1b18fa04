#pragma once
#include "xsi_geometry.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// The render subdivision level that the object's "Geometry Approximation" asks for (0 without
// the property), or the highest level within the budget of triangles a mesh may have, with a
// warning naming the object and both levels.
int SubdivisionLevelToWrite(const XSI::X3DObject& object, const XSI::Geometry& geometry);

}  // namespace ostrake
