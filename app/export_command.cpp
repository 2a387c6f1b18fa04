#include "export_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "exit_status.h"
#include "message_printer.h"
#include "plugin_library.h"
#include "plugins/property_pages.h"
#include "referenced_files.h"
#include "scene_input.h"
#include "settings_property.h"
#include "terminal_progress.h"

#ifndef OSTRAKE_SOURCE_DIR
#define OSTRAKE_SOURCE_DIR "."
#endif

namespace ostrake::cli {
namespace {

constexpr const char* kSampleScene = OSTRAKE_SOURCE_DIR "/scenes/sample.scene.json";

}  // namespace

int RunExport(const CommandLine& commandLine) {
    TerminalProgress progress;
    MessagePrinter messages(&progress);

    // The plug-in comes first: a scene's saved settings property is defined through it.
    const LoadedPlugin plugin(commandLine.pluginPath);
    if (!plugin.Loaded()) return kExitUsage;

    LoadedScene scene;
    if (!LoadSceneOrModel(commandLine, kSampleScene, scene)) return kExitUsage;

    XSI::CustomProperty property;
    if (const std::optional<int> failed = OpenSettingsWithChanges(commandLine.changes, property)) return *failed;
    // The files the scene names are placed for the scene file the export writes (with no file
    // named, the export itself refuses).
    const std::string sceneFile = property.GetParameterValue("fileExport").GetAsText().Str();
    std::string error;
    if (!sceneFile.empty() && !PlaceReferencedFiles(sceneFile, commandLine.paths, scene.embeddedImages, error)) {
        std::fprintf(stderr, "ostrake: %s\n", error.c_str());
        return kExitLoggedError;
    }
    XSI::host::PressButton(property, commandLine.animation ? "export_ani" : "export_vel");
    return messages.SawError() ? kExitLoggedError : kExitSuccess;
}

}  // namespace ostrake::cli
