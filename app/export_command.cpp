#include "export_command.h"

#include <cstdio>
#include <optional>

#include "exit_status.h"
#include "message_printer.h"
#include "plugin_library.h"
#include "plugins/property_pages.h"
#include "scene_files/scene_loader.h"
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

    const XSI::host::SceneLoadResult scene = XSI::host::LoadSceneFile(commandLine.scenePath.value_or(kSampleScene));
    if (!scene.ok) {
        std::fprintf(stderr, "ostrake: %s\n", scene.error.c_str());
        return kExitUsage;
    }

    XSI::CustomProperty property;
    if (const std::optional<int> failed = OpenSettingsWithChanges(commandLine.changes, property)) return *failed;
    XSI::host::PressButton(property, commandLine.animation ? "export_ani" : "export_vel");
    return messages.SawError() ? kExitLoggedError : kExitSuccess;
}

}  // namespace ostrake::cli
