/*
 * Gives the host the plug-in's identity, its settings property type and its menu, with the names
 * taken from identity.h, and logs a line on unloading.
 */
#include "plugin/entry/registration.h"

#include "plugin/state/identity.h"
#include "plugin/state/messages.h"

namespace ostrake {

XSI::CStatus RegisterPlugin(XSI::PluginRegistrar& registrar) {
    registrar.PutAuthor(kPluginAuthor);
    registrar.PutName(kPluginName);
    registrar.PutEmail(kPluginEmail);
    registrar.PutURL(kPluginUrl);
    registrar.PutVersion(1, 0);
    registrar.RegisterProperty(kSettingsPropertyType);
    // The host's anchor for the menu that holds the exporter's entry.
    constexpr int kMenuAnchor = 302;
    // The exported Ostrake_Menu_Init carries this menu name plus _Init, so the two must change
    // together.
    registrar.RegisterMenu(kMenuAnchor, kSettingsMenu, false, false);
    return XSI::CStatus::OK;
}

XSI::CStatus UnregisterPlugin(const XSI::PluginRegistrar& registrar) {
    Log(registrar.GetName().Str() + " has been unloaded.");
    return XSI::CStatus::OK;
}

}  // namespace ostrake
