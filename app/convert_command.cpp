/*
 * Turns a loaded scene or model into the text of a host scene file and writes it to a file or to
 * standard output. The output path is settled before the plug-in and the scene are loaded, and
 * files are placed only after both have loaded. From then on a failure to place, format or write
 * removes the placed files again before the command returns.
 */
#include "convert_command.h"

#include <cstdio>
#include <string>

#include "exit_status.h"
#include "interruption.h"
#include "message_printer.h"
#include "output_path.h"
#include "plugin_library.h"
#include "referenced_files.h"
#include "scene_files/scene_writer.h"
#include "scene_input.h"
#include "scene_session.h"
#include "terminal_progress.h"
#include "terminal_text.h"

namespace ostrake::cli {
namespace {

int Fail(const std::string& message, int status) {
    PrintCommandMessage(message);
    return status;
}

}  // namespace

int RunConvert(const CommandLine& commandLine) {
    std::string output = kStandardOutput, error;
    const bool toStandardOutput = commandLine.outputPath == kStandardOutput;
    // Standard output skips the path lookup, and `output` keeps the value it was given above.
    if (!toStandardOutput && !ResolveOutputPath("-o " + commandLine.outputPath, commandLine.outputPath,
                                                SceneStem(commandLine.scenePath) + ".scene.json", commandLine.scenePath,
                                                output, error)) {
        return Fail(error, kExitUsage);
    }
    TerminalProgress progress(commandLine.verbosity);
    MessagePrinter messages(commandLine.verbosity);
    // Locals are destroyed in reverse order, so the scene goes before the plug-in, and both before
    // the message printer.
    const LoadedPlugin plugin(commandLine.pluginPath);
    if (!plugin.Loaded()) return kExitUsage;
    LoadedScene scene;
    if (std::optional<int> failed = LoadShowingProgress(commandLine, std::string(), scene, progress)) return *failed;
    if (Interrupted()) return ReportInterrupted(commandLine.verbosity);

    // On standard output the scene's relative paths are from the working folder, where its
    // copies and a model's images go.
    std::vector<std::string> placed;
    std::string text;
    if (!MakeFoldersFor(output, error) || !PlaceReferencedFiles(output, commandLine.paths, scene.embeddedImages, placed, error)) {
        RemovePlacedFiles(placed);
        return Fail(error, kExitLoggedError);
    }
    // A scene that the format cannot hold is refused as a scene that cannot be read is.
    const bool unwritable = !XSI::host::SceneFileText(text, error);
    // When the text cannot be made, WriteOutput is not called and `error` still holds the reason;
    // that case exits with 2, a failed write with 1.
    if (unwritable || !WriteOutput(output, text, error)) {
        RemovePlacedFiles(placed);
        return Fail(error, unwritable ? kExitUsage : kExitLoggedError);
    }
    messages.Summary(toStandardOutput ? std::string("Wrote the scene to standard output") : "Wrote " + output);
    return messages.SawError() ? kExitLoggedError : kExitSuccess;
}

}  // namespace ostrake::cli
