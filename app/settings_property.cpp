/*
 * Opens the settings page by choosing the plug-in's menu item, finds the resulting property on the
 * scene root, and applies the command line's changes to it. The plug-in must be loaded already,
 * and so must any scene whose saved property is to be used.
 */
#include "settings_property.h"

#include <cstdio>
#include <string>

#include "exit_status.h"
#include "parameter_changes.h"
#include "plugins/plugin_host.h"
#include "terminal_text.h"
#include "usage.h"
#include "xsi_application.h"

namespace ostrake::cli {
namespace {

constexpr const char* kPropertyType = "Ostrake";
constexpr const char* kMenuItem = "Ostrake";

}  // namespace

XSI::CustomProperty OpenSettingsThroughMenu() {
    XSI::CStatus status;
    // Both must hold: the item was found, and its command succeeded. Either failure gives an
    // invalid property, which the caller tests.
    if (!XSI::host::ChooseMenuItem(kMenuItem, status) || !status.Succeeded()) return XSI::CustomProperty();
    for (const XSI::CRef& ref : XSI::Application().GetActiveSceneRoot().GetProperties()) {
        if (XSI::SIObject(ref).GetType() == kPropertyType) return XSI::CustomProperty(ref);
    }
    return XSI::CustomProperty();
}

std::optional<int> OpenSettingsWithChanges(const std::vector<ParameterChange>& changes, XSI::CustomProperty& property) {
    property = OpenSettingsThroughMenu();
    if (!property.IsValid()) {
        PrintCommandMessage("the scene root has no settings property and none could be added");
        return kExitLoggedError;
    }
    std::vector<CheckedChange> checked;
    std::string error;
    // Every change is checked before the first is made, so one bad --set leaves all settings as
    // they were.
    if (!CheckChanges(property, changes, checked, error)) return ReportSettingError(error);
    if (!MakeChanges(checked, error)) {
        PrintCommandMessage(error);
        return kExitLoggedError;
    }
    return std::nullopt;
}

}  // namespace ostrake::cli
