#pragma once
#include <string>
#include <vector>

#include "command_definitions.h"

// The options and help texts that several commands share.
namespace ostrake::cli {

// What SCENE may be, in the help of the commands that take one.
extern const char* const kSceneHelp;
// What --plugin is, in the help of the commands that load a scene.
extern const char* const kPluginHelp;
// The help's paragraphs on the settings list and on the exit statuses.
extern const char* const kSettingsListHelp;
extern const char* const kExitStatusHelp;

// --set NAME=VALUE: a change of a setting, kept in order with the other changes.
OptionDefinition SettingOption(CommandLine& out, std::string description);
// --plugin PATH.
OptionDefinition PluginOption(CommandLine& out, std::string description = kPluginHelp);
// The options of the commands that load a scene or model and export or show it: --plugin,
// --paths (unless `withPaths` is false), --frame, --no-default-light.
std::vector<OptionDefinition> SceneInputOptions(CommandLine& out, bool withPaths = true);
// -v and -q, which every command takes.
std::vector<OptionDefinition> VerbosityOptions(CommandLine& out);

}  // namespace ostrake::cli
