#pragma once
#include "xsi_pluginregistrar.h"

namespace ostrake {

// Names the plug-in and registers the settings property type "Ostrake" and its menu.
XSI::CStatus RegisterPlugin(XSI::PluginRegistrar& registrar);
// Logs "<name> has been unloaded.".
XSI::CStatus UnregisterPlugin(const XSI::PluginRegistrar& registrar);

}  // namespace ostrake
