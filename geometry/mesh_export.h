#pragma once
#include <string>

#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One polygon mesh: its shape element; writes its side file.
std::string ExportMeshShape(const XSI::X3DObject& mesh);

}  // namespace ostrake
