#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "command_line.h"
#include "message_printer.h"
#include "plugin_library.h"
#include "scene_input.h"
#include "terminal_progress.h"
#include "xsi_customproperty.h"

// One run of a command that works on a scene's settings page: the progress bar and the messages
// on standard error, the plug-in loaded, the scene loaded, the page opened through the plug-in's
// menu with the command line's changes. The plug-in is unloaded when the session ends, so that
// its unload message closes the run.
namespace ostrake::cli {

// Loads the scene as LoadSceneOrModel does, with a line on the terminal while it works
// ("Importing house.fbx").
std::optional<int> LoadShowingProgress(const CommandLine& commandLine, const std::string& fallback, LoadedScene& loaded,
                                       TerminalProgress& progress);

class SceneSession {
public:
    explicit SceneSession(const CommandLine& commandLine);

    // Loads the plug-in and the SCENE (or `fallback`; with neither, the host's empty scene stays),
    // opens the settings page with the changes, all checked first, and makes the missing folders
    // of the files -o names. Empty on success, else the exit status, after saying why.
    std::optional<int> Open(const std::string& fallback);

    XSI::CustomProperty& Property() { return property_; }
    // A setting's value as text ("fileExport").
    std::string Setting(const char* name) const;
    LoadedScene& Scene() { return scene_; }
    MessagePrinter& Messages() { return messages_; }
    TerminalProgress& Progress() { return progress_; }
    // Seconds since the session began.
    double Elapsed() const;

    // The exit status once the work is done: 130 when SIGINT or SIGTERM arrived (saying so),
    // 1 when the plug-in logged a fatal error or an error, else 0.
    int Status() const;

private:
    const CommandLine& commandLine_;
    std::chrono::steady_clock::time_point start_;
    TerminalProgress progress_;
    MessagePrinter messages_;
    LoadedScene scene_;
    XSI::CustomProperty property_;
    std::optional<LoadedPlugin> plugin_;
};

}  // namespace ostrake::cli
