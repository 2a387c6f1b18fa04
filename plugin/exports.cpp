// The plug-in's entry points, exported with C linkage and found by the host's naming rule.
#include "plugin/registration.h"
#include "plugin/settings_menu.h"
#include "settings/page_events.h"
#include "settings/page_layout.h"
#include "settings/settings_definition.h"
#include "xsi_pluginregistrar.h"

using XSI::CRef;
using XSI::CStatus;
using XSI::PluginRegistrar;

// Forwards each host callback to one ostrake function and returns its status unchanged.
// XSILoadPlugin registers the property type Ostrake and the menu Ostrake_Menu, and the names of
// the define, layout, page event and menu callbacks are built on those two. OnOstrake_MenuClicked
// is instead named in BuildSettingsMenu, so a rename has to be made on both sides.
XSIPLUGINCALLBACK CStatus XSILoadPlugin(PluginRegistrar& registrar) { return ostrake::RegisterPlugin(registrar); }

XSIPLUGINCALLBACK CStatus XSIUnloadPlugin(const PluginRegistrar& registrar) {
    return ostrake::UnregisterPlugin(registrar);
}

XSIPLUGINCALLBACK CStatus Ostrake_Menu_Init(CRef& context) { return ostrake::BuildSettingsMenu(context); }

XSIPLUGINCALLBACK CStatus OnOstrake_MenuClicked(CRef& context) { return ostrake::OpenSettingsFromMenu(context); }

XSIPLUGINCALLBACK CStatus Ostrake_Define(CRef& context) { return ostrake::DefineSettingsProperty(context); }

XSIPLUGINCALLBACK CStatus Ostrake_DefineLayout(CRef& context) { return ostrake::DefineSettingsLayout(context); }

XSIPLUGINCALLBACK CStatus Ostrake_PPGEvent(CRef& context) { return ostrake::HandlePageEvent(context); }
