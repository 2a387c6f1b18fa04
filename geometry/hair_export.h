#pragma once
#include <string>

#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One hair object: a sphere per render-hair vertex.
std::string ExportHairShapes(const XSI::X3DObject& hair);

}  // namespace ostrake
