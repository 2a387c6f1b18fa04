#include "scene_session.h"

#include <cstdio>

#include "exit_status.h"
#include "interruption.h"
#include "output_path.h"
#include "settings_property.h"

namespace ostrake::cli {

SceneSession::SceneSession(const CommandLine& commandLine)
    : commandLine_(commandLine), start_(std::chrono::steady_clock::now()),
      messages_(commandLine.verbosity, &progress_) {}

std::optional<int> SceneSession::Open(const std::string& fallback) {
    // The plug-in comes first: a scene's saved settings property is defined through it.
    plugin_.emplace(commandLine_.pluginPath);
    if (!plugin_->Loaded()) return kExitUsage;
    if (commandLine_.scenePath || !fallback.empty()) {
        if (std::optional<int> failed = LoadSceneOrModel(commandLine_, fallback, scene_)) return failed;
    }
    if (Interrupted()) return ReportInterrupted(commandLine_.verbosity);
    if (std::optional<int> failed = OpenSettingsWithChanges(commandLine_.changes, property_)) return failed;
    for (const std::string& file : FinalOutputFiles(commandLine_.changes)) {
        std::string error;
        if (!MakeFoldersFor(file, error)) {
            std::fprintf(stderr, "ostrake: %s\n", error.c_str());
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

int SceneSession::Status() const {
    if (Interrupted()) return ReportInterrupted(commandLine_.verbosity);
    return messages_.SawError() ? kExitLoggedError : kExitSuccess;
}

}  // namespace ostrake::cli
