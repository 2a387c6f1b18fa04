#pragma once
#include <optional>
#include <vector>

#include "command_line.h"
#include "xsi_customproperty.h"

// The plug-in's settings property on the active scene's root, got through the plug-in's menu.
namespace ostrake::cli {

// Chooses the plug-in's menu item "Ostrake", as a person would: the plug-in adds a settings
// property to the scene root when it has none and opens its page. Returns the root's settings
// property (its first of type "Ostrake"); invalid when the menu could not give one (the host
// or the plug-in then logs why).
XSI::CustomProperty OpenSettingsThroughMenu();

// Opens the settings page through the menu, checks the command line's changes (-o, --set)
// against its property, all of them first, and makes them as page changes. Empty on success,
// with `property` the settings property; otherwise the exit status, after printing why.
std::optional<int> OpenSettingsWithChanges(const std::vector<ParameterChange>& changes, XSI::CustomProperty& property);

}  // namespace ostrake::cli
