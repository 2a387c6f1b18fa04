/*
 * Merges queue files in memory, writes the result and turns the findings into messages and an exit
 * status. The merge comes first because a bad input must stop the command before anything is
 * written, and because the default file name is taken from the first merged line.
 */
#include "queue_command.h"

#include <filesystem>
#include <string>

#include "exit_status.h"
#include "message_printer.h"
#include "output_path.h"
#include "queue_merge.h"
#include "scene_files/file_writing.h"
#include "terminal_text.h"
#include "written_files.h"

namespace ostrake::cli {
namespace {

namespace fs = std::filesystem;

// The merged file's path: -o, or the animation's queue file inside the folder that -o names.
std::string MergedPath(const std::string& output, const std::string& firstLine) {
    std::error_code error;
    // A path that does not exist yet counts as a folder only when it ends in "/". With "out/" and
    // a first line of "walk_a_12.xml" the result is "out/walk_a.lxq"; "queue" is left for a merge
    // that listed no frames.
    if (!fs::is_directory(output, error) && !output.ends_with('/')) return output;
    const size_t underscore = firstLine.rfind('_');
    const std::string name = underscore == std::string::npos ? "queue" : firstLine.substr(0, underscore);
    return (fs::path(output) / (name + ".lxq")).string();
}

}  // namespace

int RunQueue(const CommandLine& commandLine) {
    const MessagePrinter messages(commandLine.verbosity);
    MergedQueue merged;
    std::string error;
    if (!MergeQueueFiles(commandLine.queueFiles, merged, error)) {
        PrintCommandMessage(error);
        return kExitUsage;
    }
    const std::string output = MergedPath(commandLine.outputPath, merged.text.substr(0, merged.text.find('\n')));
    if (!MakeFoldersFor(output, error) || !XSI::host::WriteWholeFile(output, merged.text, error)) {
        PrintCommandMessage(error);
        return kExitLoggedError;
    }
    // Quiet drops the warnings about repeated frames but not the gaps, which also decide the exit
    // status.
    if (commandLine.verbosity != Verbosity::Quiet) {
        for (const std::string& warning : merged.warnings) PrintCommandMessage(warning);
    }
    for (const std::string& gap : merged.gaps) PrintCommandMessage(gap);
    messages.Summary("Wrote " + output + ": " + Counted(merged.frames, "frame", "frames") + " from " +
                     Counted(commandLine.queueFiles.size(), "queue file", "queue files"));
    return merged.gaps.empty() ? kExitSuccess : kExitLoggedError;
}

}  // namespace ostrake::cli
