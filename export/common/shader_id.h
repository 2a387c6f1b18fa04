#pragma once
#include "xsi_shader.h"
#include "xsi_string.h"

namespace ostrake {

// A shader's identifier: the second field of its ProgID split at "." ("Velorin.vel_plastic.1.0"
// gives "vel_plastic"); empty for a ProgID without ".".
XSI::CString ShaderId(const XSI::Shader& shader);

}  // namespace ostrake
