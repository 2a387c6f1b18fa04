#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace ostrake {

// The renderer's executables, in the folder that `binPath` names.
inline constexpr std::string_view kConsoleRenderer = "velorin.exe";
inline constexpr std::string_view kGuiRenderer = "vlrgui.exe";

// One start of the renderer: an executable, its options and the scene file it opens.
struct RendererCommand {
    // `binPath`, "/" and the executable's file name, as typed.
    std::string executable;
    // Each its own argument, between the executable and the scene file.
    std::vector<std::string> options;
    std::string sceneFile;

    // The command line as the user reads it: the executable and the scene file in double quotes,
    // the options between them, each in double quotes only where it holds more than letters,
    // digits and "-_.,:/=+@%"; one space between.
    std::string CommandLine() const;
};

// The command for one of the renderer's executables on a scene file.
RendererCommand RendererCommandFor(std::string_view executableName, std::string sceneFile);

// The console renderer's options from the page's run settings: "-p N" with Threads above 0,
// then "-c LIST" with Render servers not empty.
std::vector<std::string> RunSettingsOptions();

// Whether the executable, or the same path without ".exe", exists.
bool ExecutableExists(const std::string& named);

// How a renderer that the plug-in watches is started.
struct WatchedStart {
    // Its standard output and error go to this file (made or emptied) instead of the host's;
    // its standard input is empty.
    std::string outputFile;
};

// Starts the renderer without a shell, from the argument list [executable, options..., scene
// file]. Where the executable does not exist but the same path without ".exe" does, that one is
// started, and the log says so. A failed start logs "Cannot start renderer: <executable>:
// <reason>" at severity 2 and gives -1. With `watched` the renderer leads a process group of
// its own (so that ending it ends what it started, and the terminal's Ctrl-C goes to the host
// alone) and the caller collects it; otherwise it is collected in the background.
pid_t StartRenderer(const RendererCommand& command, const WatchedStart* watched = nullptr);

// Starts the renderer on its own and returns at once (StartRenderer, collected in the background).
void RunProgram(const RendererCommand& command);

}  // namespace ostrake
