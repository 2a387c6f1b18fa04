#pragma once

#include "xsi_customproperty.h"

// The plug-in's settings property on the active scene's root, got as the plug-in's menu
// command gets it.
namespace ostrake::cli {

// The first root property of type "Ostrake"; when the root has none, a new one added with
// "SIAddProp". Invalid when none can be added (the host then logs why).
XSI::CustomProperty FindOrAddSettingsProperty();
// Opens the property's page with "InspectObj" (the plug-in gets the page-open event).
XSI::CStatus OpenSettingsPage(const XSI::CustomProperty& property);

}  // namespace ostrake::cli
