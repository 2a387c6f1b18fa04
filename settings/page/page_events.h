#pragma once
#include "xsi_ref.h"
#include "xsi_status.h"

namespace ostrake {

// Everything that happens on the settings page: page open (every parameter dispatched in
// definition order), a parameter change (logged and dispatched), the buttons. Always OK.
XSI::CStatus HandlePageEvent(XSI::CRef& context);

}  // namespace ostrake
