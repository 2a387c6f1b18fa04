#pragma once
#include <string>

#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One point cloud: an emitting sphere per particle.
std::string ExportPointCloudShapes(const XSI::X3DObject& cloud);

}  // namespace ostrake
