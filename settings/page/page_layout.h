#pragma once
#include "xsi_ref.h"
#include "xsi_status.h"

namespace ostrake {

// Lays out the settings page (the context's source, the page's PPGLayout): clears it, then
// carries out the tabs' tables. The layout is the same whatever the settings hold (the camera
// list holds the scene's cameras); the visibility rules only hide and show parameters. Always OK.
XSI::CStatus DefineSettingsLayout(XSI::CRef& context);

}  // namespace ostrake
