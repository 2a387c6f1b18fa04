#pragma once
#include "xsi_geometry.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// The render subdivision level that the object's "Geometry Approximation" asks for (0 without
// the property), or the highest level whose triangles fit in what the export's budget has left
// (export_in_progress.h), with a warning naming the object and both levels. The object draws its
// triangles from the budget once per export; asked again, it gets the same level.
int SubdivisionLevelToWrite(const XSI::X3DObject& object, const XSI::Geometry& geometry);

}  // namespace ostrake
