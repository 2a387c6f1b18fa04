#include "convert_command.h"

#include <cstdio>
#include <string>

#include "exit_status.h"
#include "message_printer.h"
#include "plugin_library.h"
#include "referenced_files.h"
#include "scene_files/scene_writer.h"
#include "scene_input.h"

namespace ostrake::cli {

int RunConvert(const CommandLine& commandLine) {
    MessagePrinter messages;
    const LoadedPlugin plugin(commandLine.pluginPath);
    if (!plugin.Loaded()) return kExitUsage;
    LoadedScene scene;
    if (!LoadSceneOrModel(commandLine, std::string(), scene)) return kExitUsage;

    std::string error;
    if (!PlaceReferencedFiles(commandLine.outputPath, commandLine.paths, scene.embeddedImages, error) ||
        !XSI::host::WriteSceneFile(commandLine.outputPath, error)) {
        std::fprintf(stderr, "ostrake: %s\n", error.c_str());
        return kExitLoggedError;
    }
    return messages.SawError() ? kExitLoggedError : kExitSuccess;
}

}  // namespace ostrake::cli
