#pragma once
#include <string>

#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// The camera section: one sensor with its film, filter and sampler, perspective or
// orthographic as the camera's "proj" says; empty for a rig without a camera.
std::string ExportCamera(const XSI::X3DObject& camera);

// The name that an item of the inventory's cameras goes by where the user picks one (the
// setting bcamera): its camera's (a rig's first camera), or the item's own without one.
std::string CameraName(const XSI::X3DObject& item);

}  // namespace ostrake
