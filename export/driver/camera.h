#pragma once
#include <string>

#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// The camera section: one sensor with its film, filter and sampler; empty unless perspective.
std::string ExportCamera(const XSI::X3DObject& camera);

}  // namespace ostrake
