/*
 * Checks that the file to render is there, then opens a scene session and presses the page's
 * render button; the session's status becomes the command's result.
 */
#include "render_file_command.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "exit_status.h"
#include "plugins/property_pages.h"
#include "scene_input.h"
#include "scene_session.h"
#include "terminal_text.h"

namespace ostrake::cli {

int RunRenderFile(const CommandLine& commandLine) {
    const std::string& file = commandLine.renderFile;
    std::error_code fault;
    // Tested before the session opens, so a wrong path costs no scene loading. A folder gets "is
    // not a file to render", a missing path "no such file to render".
    if (!std::filesystem::is_regular_file(file, fault)) {
        const char* why = std::filesystem::exists(file, fault) ? "is not a file" : "no such file";
        PrintCommandMessage(file + ": " + why + " to render");
        return kExitUsage;
    }
    SceneSession session(commandLine);
    if (std::optional<int> failed = session.Open(BundledSampleScene())) return *failed;
    XSI::host::PressButton(session.Property(), "bre_render");
    const int status = session.Status();
    if (status == kExitSuccess) session.Messages().Summary("Started the renderer on " + file);
    return status;
}

}  // namespace ostrake::cli
