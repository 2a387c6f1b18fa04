#pragma once
#include "xsi_ref.h"
#include "xsi_status.h"

namespace ostrake {

// Fills the plug-in's menu (the context's source) with its one item, "Ostrake", whose choice
// calls OnOstrake_MenuClicked.
XSI::CStatus BuildSettingsMenu(XSI::CRef& context);

// The menu item: adds a settings property to the scene root when the root has none ("SIAddProp"),
// then opens the page of the root's settings property ("InspectObj"). Returns the status of
// "SIAddProp", or CStatus::False (a success) when the root already had a property; the page is
// not opened when adding failed.
XSI::CStatus OpenSettingsFromMenu(XSI::CRef& context);

}  // namespace ostrake
