/*
 * Runs the steps that the settings commands share, in a fixed order: plug-in, scene, settings page
 * with its changes, then output folders. Open stops at the first step that fails and returns its
 * exit status. Open must succeed before the settings are read, and Status is asked last, when the
 * messages of the work have been counted.
 */
#include "scene_session.h"

#include <cstdio>

#include "exit_status.h"
#include "interruption.h"
#include "output_path.h"
#include "settings_property.h"
#include "terminal_text.h"

namespace ostrake::cli {

std::optional<int> LoadShowingProgress(const CommandLine& commandLine, const std::string& fallback, LoadedScene& loaded,
                                       TerminalProgress& progress) {
    const std::string path = commandLine.scenePath.value_or(fallback);
    if (path == kStandardInput) progress.ShowActivity("Loading the scene from standard input");
    else progress.ShowActivity((IsHostSceneFile(path) ? "Loading " : "Importing ") + path);
    std::optional<int> failed = LoadSceneOrModel(commandLine, fallback, loaded);
    progress.Clear();
    return failed;
}

// Keeps a reference to the command line, which must therefore outlive the session. The clock
// starts here, so Elapsed includes the loading.
SceneSession::SceneSession(const CommandLine& commandLine)
    : commandLine_(commandLine), start_(std::chrono::steady_clock::now()), progress_(commandLine.verbosity),
      messages_(commandLine.verbosity) {}

std::optional<int> SceneSession::Open(const std::string& fallback) {
    // The plug-in comes first: a scene's saved settings property is defined through it.
    plugin_.emplace(commandLine_.pluginPath);
    if (!plugin_->Loaded()) return kExitUsage;
    if (commandLine_.scenePath || !fallback.empty()) {
        if (std::optional<int> failed = LoadShowingProgress(commandLine_, fallback, scene_, progress_)) return failed;
    }
    // Catches a signal that came while the plug-in or the scene loaded but did not make the load
    // fail.
    if (Interrupted()) return ReportInterrupted(commandLine_.verbosity);
    if (std::optional<int> failed = OpenSettingsWithChanges(commandLine_.changes, property_)) return failed;
    // Comes after the changes are accepted, so that a refused --set leaves no new folders behind.
    for (const std::string& file : FinalOutputFiles(commandLine_.changes)) {
        std::string error;
        if (!MakeFoldersFor(file, error)) {
            PrintCommandMessage(error);
            return kExitLoggedError;
        }
    }
    return std::nullopt;
}

std::string SceneSession::Setting(const char* name) const {
    return property_.GetParameterValue(name).GetAsText().Str();
}

double SceneSession::Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// An interruption outranks logged errors, which may only be its consequence.
int SceneSession::Status() const {
    if (Interrupted()) return ReportInterrupted(commandLine_.verbosity);
    return messages_.SawError() ? kExitLoggedError : kExitSuccess;
}

}  // namespace ostrake::cli
