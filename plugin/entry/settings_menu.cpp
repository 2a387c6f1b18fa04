/*
 * Builds the plug-in's menu item and answers a click on it. The click makes sure the active
 * scene's root carries a settings property, adding one if needed, then looks that property up and
 * opens its page.
 */
#include "plugin/entry/settings_menu.h"

#include "plugin/state/identity.h"
#include "xsi_application.h"
#include "xsi_context.h"
#include "xsi_menu.h"

namespace ostrake {
namespace {

// The first property of the settings type among the scene root's own properties.
XSI::CRef RootSettingsProperty() {
    for (const XSI::CRef& ref : XSI::Application().GetActiveSceneRoot().GetProperties()) {
        if (XSI::SIObject(ref).GetType() == kSettingsPropertyType) return ref;
    }
    // An empty reference, for which IsValid is false, tells the caller that the root has no such
    // property yet.
    return XSI::CRef();
}

}  // namespace

XSI::CStatus BuildSettingsMenu(XSI::CRef& context) {
    XSI::Menu menu(XSI::Context(context).GetSource());
    XSI::MenuItem item;
    menu.AddCallbackItem("Ostrake", "OnOstrake_MenuClicked", item);
    return XSI::CStatus::OK;
}

XSI::CStatus OpenSettingsFromMenu(XSI::CRef& /*context*/) {
    XSI::Application app;
    XSI::CValue ignored;
    // False counts as a success, so when the property already exists the add is skipped and the
    // page still opens.
    XSI::CStatus result = XSI::CStatus::False;
    if (!RootSettingsProperty().IsValid()) {
        result = app.ExecuteCommand("SIAddProp",
                                    {XSI::CValue(kSettingsPropertyType), XSI::CValue("Scene_Root"), XSI::CValue(),
                                     XSI::CValue(kSettingsPropertyType), XSI::CValue()},
                                    ignored);
    }
    if (result.Succeeded()) {
        // Looks the property up again, because it may have been added just above.
        app.ExecuteCommand("InspectObj",
                           {XSI::CValue(RootSettingsProperty()), XSI::CValue(), XSI::CValue(true), XSI::CValue(3),
                            XSI::CValue(false)},
                           ignored);
    }
    return result;
}

}  // namespace ostrake
