// The `ostrake` command: loads the plug-in library and host scenes, and drives the plug-in as
// the host would.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "convert_command.h"
#include "exit_status.h"
#include "export_command.h"
#include "interruption.h"
#include "preview_command.h"
#include "renderview_command.h"
#include "settings_command.h"
#include "usage.h"

namespace {

int Run(const std::vector<std::string>& arguments) {
    using namespace ostrake::cli;
    CommandLine commandLine;
    std::string error;
    if (!ParseCommandLine(arguments, commandLine, error)) return ReportUsageError(error);
    switch (commandLine.command) {
        case Command::Help: std::fputs(commandLine.helpText.c_str(), stdout); return kExitSuccess;
        case Command::Export:
        case Command::Render: return RunExport(commandLine);
        case Command::RenderFile: return RunRenderFile(commandLine);
        case Command::Preview: return RunPreview(commandLine);
        case Command::RenderView: return RunRenderView(commandLine);
        case Command::Settings: return RunSettings(commandLine);
        case Command::Convert: return RunConvert(commandLine);
    }
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ostrake::cli;
    // Whatever fails in the command itself ends it with a message and status 1; the objects of
    // the run (the plug-in among them) are unwound first.
    try {
        const InterruptHandling interrupts;
        return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (const std::bad_alloc&) {
        std::fputs("ostrake: out of memory; nothing more was written\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ostrake: %s; nothing more was written\n", failure.what());
    } catch (...) {
        std::fputs("ostrake: an unknown failure; nothing more was written\n", stderr);
    }
    return kExitLoggedError;
}
