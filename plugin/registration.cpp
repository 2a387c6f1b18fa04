/*
 * Registers the plug-in's identity, settings property type and menu with the host through literal
 * names, and logs a line on unloading.
 */
#include "plugin/registration.h"

#include "plugin/messages.h"

namespace ostrake {

XSI::CStatus RegisterPlugin(XSI::PluginRegistrar& registrar) {
    registrar.PutAuthor("Ostrake developers");
    registrar.PutName("Ostrake");
    registrar.PutEmail("ostrake@users.noreply.example");
    registrar.PutURL("https://ostrake.example/");
    registrar.PutVersion(1, 0);
    // The exported Ostrake_Define, Ostrake_DefineLayout and Ostrake_PPGEvent start with this type
    // name.
    registrar.RegisterProperty("Ostrake");
    constexpr int kRenderMenuAnchor = 302;
    registrar.RegisterMenu(kRenderMenuAnchor, "Ostrake_Menu", false, false);
    return XSI::CStatus::OK;
}

XSI::CStatus UnregisterPlugin(const XSI::PluginRegistrar& registrar) {
    Log(registrar.GetName().Str() + " has been unloaded.");
    return XSI::CStatus::OK;
}

}  // namespace ostrake
