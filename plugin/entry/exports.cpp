// The plug-in's entry points, exported with C linkage and found by the host's naming rule.
#include "plugin/state/callback_guard.h"
#include "plugin/entry/registration.h"
#include "plugin/entry/settings_menu.h"
#include "render/renderer_item.h"
#include "settings/page/page_events.h"
#include "settings/page/page_layout.h"
#include "settings/page/settings_definition.h"
#include "xsi_pluginregistrar.h"

using XSI::CRef;
using XSI::CStatus;
using XSI::PluginRegistrar;

// Like the entry points below, it does no work of its own: it passes its name and a lambda to
// Guarded and returns the resulting status to the host. The lambda captures by reference, so it is
// only valid during the call.
XSIPLUGINCALLBACK CStatus XSILoadPlugin(PluginRegistrar& registrar) {
    return ostrake::Guarded("XSILoadPlugin", [&] { return ostrake::RegisterPlugin(registrar); });
}

// The registrar is const here, unlike at load, so nothing can be registered through it.
XSIPLUGINCALLBACK CStatus XSIUnloadPlugin(const PluginRegistrar& registrar) {
    return ostrake::Guarded("XSIUnloadPlugin", [&] { return ostrake::UnregisterPlugin(registrar); });
}

// The host finds this by the menu's registered name plus "_Init", so renaming one without the
// other breaks the link.
XSIPLUGINCALLBACK CStatus Ostrake_Menu_Init(CRef& context) {
    return ostrake::Guarded("Ostrake_Menu_Init", [&] { return ostrake::BuildSettingsMenu(context); });
}

XSIPLUGINCALLBACK CStatus OnOstrake_MenuClicked(CRef& context) {
    return ostrake::Guarded("OnOstrake_MenuClicked", [&] { return ostrake::OpenSettingsFromMenu(context); });
}

// Called when the host creates the property; its parameters have to exist before the layout can
// show them.
XSIPLUGINCALLBACK CStatus Ostrake_Define(CRef& context) {
    return ostrake::Guarded("Ostrake_Define", [&] { return ostrake::DefineSettingsProperty(context); });
}

XSIPLUGINCALLBACK CStatus Ostrake_DefineLayout(CRef& context) {
    return ostrake::Guarded("Ostrake_DefineLayout", [&] { return ostrake::DefineSettingsLayout(context); });
}

// One callback receives the different events of the property page, so telling them apart is left
// to HandlePageEvent.
XSIPLUGINCALLBACK CStatus Ostrake_PPGEvent(CRef& context) {
    return ostrake::Guarded("Ostrake_PPGEvent", [&] { return ostrake::HandlePageEvent(context); });
}

// The renderer item "Velorin Renderer" of the host's render view (not registered at load).
XSIPLUGINCALLBACK CStatus VelorinRenderer_Init(CRef& context) {
    return ostrake::Guarded("VelorinRenderer_Init", [&] { return ostrake::InitRendererItem(context); });
}

XSIPLUGINCALLBACK CStatus VelorinRenderer_Term(CRef& context) {
    return ostrake::Guarded("VelorinRenderer_Term", [&] { return ostrake::TermRendererItem(context); });
}

XSIPLUGINCALLBACK CStatus VelorinRenderer_Cleanup(CRef& context) {
    return ostrake::Guarded("VelorinRenderer_Cleanup", [&] { return ostrake::CleanupRendererItem(context); });
}

// A request to stop can arrive while the process callback is still rendering.
XSIPLUGINCALLBACK CStatus VelorinRenderer_Abort(CRef& context) {
    return ostrake::Guarded("VelorinRenderer_Abort", [&] { return ostrake::AbortRendererItem(context); });
}

// The host's call to render; the other renderer callbacks set up, stop or tidy around it.
XSIPLUGINCALLBACK CStatus VelorinRenderer_Process(CRef& context) {
    return ostrake::Guarded("VelorinRenderer_Process", [&] { return ostrake::ProcessRendererItem(context); });
}
