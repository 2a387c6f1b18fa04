#pragma once
#include <string>
#include <string_view>

namespace ostrake {

// The renderer's executables, in the folder that `binPath` names.
inline constexpr std::string_view kConsoleRenderer = "velorin.exe";
inline constexpr std::string_view kGuiRenderer = "vlrgui.exe";

// One start of the renderer: an executable and the scene file it opens.
struct RendererCommand {
    // `binPath`, "/" and the executable's file name, as typed.
    std::string executable;
    std::string sceneFile;

    // The command line as the user reads it: both paths in double quotes, one space between.
    std::string CommandLine() const;
};

// The command for one of the renderer's executables on a scene file.
RendererCommand RendererCommandFor(std::string_view executableName, std::string sceneFile);

// Starts the renderer without a shell, from the argument list [executable, scene file], and
// returns at once. Where the executable does not exist but the same path without ".exe" does,
// that one is started, and the log says so. A failed start logs
// "Cannot start renderer: <executable>: <reason>" at severity 2. The finished process is
// collected in the background.
void RunProgram(const RendererCommand& command);

}  // namespace ostrake
