/*
 * Builds the option definitions and help texts that several commands share. Each function returns
 * its definitions by value, but their `take` functions hold a reference to the caller's `out` and
 * write into it when they are called, so `out` must outlive them and stay where it is. Where an
 * option has a `reads` check, `take` calls the same reader again and uses the result unchecked, so
 * it may only be given text that `reads` has accepted.
 */
#include "common_options.h"

#include "value_parsers.h"

namespace ostrake::cli {

using Kind = OptionDefinition::Kind;

const char* const kSceneHelp =
    "a host scene file (.scene.json), a model (glTF, FBX, Collada, OBJ,\n"
    "PLY or another format that assimp reads), or - for a host scene file\n"
    "on standard input";
const char* const kPluginHelp =
    "the plug-in library (default: $OSTRAKE_PLUGIN, else libostrake.so\n"
    "next to ostrake or in its parent folder, else the one built with it)";
const char* const kSettingsListHelp =
    "The settings, with their types, defaults and ranges, are listed by: ostrake settings --parameters\n";
// The numbers repeat the constants of exit_status.h, so a change there needs one here.
const char* const kExitStatusHelp =
    "Exit status: 0 on success; 1 when the plug-in logged a fatal error or an error, or an output\n"
    "could not be written; 2 for a usage error, or a scene or plug-in that cannot be loaded\n"
    "(nothing is written); 130 when interrupted (Ctrl-C, SIGTERM; 129 for SIGHUP).";

OptionDefinition SettingOption(CommandLine& out, std::string description) {
    return {.names = "--set",
            .placeholder = "NAME=VALUE",
            .description = std::move(description),
            .needs = "NAME=VALUE",
            .reads = [](std::string_view text) { return ReadSetting(text).has_value(); },
            .expected = "NAME=VALUE",
            .take = [&out](const std::string& text) {
                // The change keeps the whole argument as typed in `option`, so that a message can
                // quote it; name and value come from the reader.
                const Setting setting = *ReadSetting(text);
                out.changes.push_back({"--set " + text, setting.name, setting.value});
            }};
}

// An empty PATH is refused because an empty pluginPath stands for the default search.
OptionDefinition PluginOption(CommandLine& out, std::string description) {
    return {.names = "--plugin",
            .placeholder = "PATH",
            .description = std::move(description),
            .needs = "a PATH",
            .emptyAllowed = false,
            .take = [&out](const std::string& path) { out.pluginPath = path; }};
}

std::vector<OptionDefinition> SceneInputOptions(CommandLine& out, bool withPaths) {
    std::vector<OptionDefinition> options = {
        PluginOption(out),
        {.names = "--paths",
         .placeholder = "MODE",
         .description = "how the files the scene names (textures, environment images) are\n"
                        "written: absolute (the default), relative to the scene file's\n"
                        "folder, or copy (copied beside the scene file, written relative)",
         .needs = "absolute, relative or copy",
         .reads = [](std::string_view mode) { return ReadPathMode(mode).has_value(); },
         .expected = "absolute, relative or copy",
         .take = [&out](const std::string& mode) { out.paths = *ReadPathMode(mode); }},
        {.kind = Kind::Flag,
         .names = "--frame",
         .description = "add a camera that frames the scene and export through it (a model\n"
                        "without a camera gets one anyway)",
         .take = [&out](const std::string&) { out.frame = true; }},
        {.kind = Kind::Flag,
         .names = "--no-default-light",
         .description = "give a model without lights no sky",
         .take = [&out](const std::string&) { out.defaultLight = false; }},
    };
    // The erase goes by position: --paths has to stay second in the list above, or another option
    // is dropped in its place.
    if (!withPaths) options.erase(options.begin() + 1);
    return options;
}

// Both flags write the same field, so of two that are taken the later would win; --verbose
// therefore names --quiet as excluded.
std::vector<OptionDefinition> VerbosityOptions(CommandLine& out) {
    return {
        {.kind = Kind::Flag,
         .names = "-v,--verbose",
         .description = "print every message of the plug-in, information included",
         .excludes = "--quiet",
         .take = [&out](const std::string&) { out.verbosity = Verbosity::Verbose; }},
        {.kind = Kind::Flag,
         .names = "-q,--quiet",
         .description = "print errors only",
         .take = [&out](const std::string&) { out.verbosity = Verbosity::Quiet; }},
    };
}

}  // namespace ostrake::cli
