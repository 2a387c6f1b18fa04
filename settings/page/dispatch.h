#pragma once
#include "xsi_context.h"
#include "xsi_parameter.h"
#include "xsi_string.h"

namespace ostrake {

// Stores a parameter's value (read at the current time, converted to the field's type) in
// ExportSettings and runs the visibility rule of that parameter. A name without a field
// stores nothing and runs the image-format rule.
void DispatchParameter(const XSI::CString& scriptName, XSI::Parameter& parameter, XSI::PPGEventContext& context);

}  // namespace ostrake
