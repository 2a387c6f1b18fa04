#pragma once
#include <string_view>

#include "xsi_siobject.h"

namespace ostrake {

// A parameter's value at the export time (the current-time marker, or the frame of an
// animation export), as every writer reads the scene.
XSI::CValue ParameterAtExportTime(const XSI::ProjectItem& item, std::string_view name);

}  // namespace ostrake
