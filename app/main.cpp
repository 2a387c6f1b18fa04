// The `ostrake` command: loads the plug-in library and host scenes, and drives the plug-in as
// the host would.
#include <cstdio>
#include <string>
#include <vector>

#include "command_guard.h"
#include "command_line.h"
#include "convert_command.h"
#include "exit_status.h"
#include "export_command.h"
#include "farm_command.h"
#include "interruption.h"
#include "preview_command.h"
#include "queue_command.h"
#include "render_file_command.h"
#include "renderview_command.h"
#include "settings_command.h"
#include "usage.h"

namespace {

// Hands the parsed command line to the function of its command, whose result becomes the exit
// status. Export and Render share RunExport.
int Run(const std::vector<std::string>& arguments) {
    using namespace ostrake::cli;
    CommandLine commandLine;
    std::string error;
    if (!ParseCommandLine(arguments, commandLine, error)) return ReportUsageError(error, commandLine.command);
    switch (commandLine.command) {
        case Command::Help: std::fputs(commandLine.helpText.c_str(), stdout); return kExitSuccess;
        case Command::Export:
        case Command::Render: return RunExport(commandLine);
        case Command::RenderFile: return RunRenderFile(commandLine);
        case Command::Preview: return RunPreview(commandLine);
        case Command::RenderView: return RunRenderView(commandLine);
        case Command::Settings: return RunSettings(commandLine);
        case Command::Convert: return RunConvert(commandLine);
        case Command::Queue: return RunQueue(commandLine);
        case Command::Farm: return RunFarm(commandLine);
    }
    // Reached only by a value that matches no case. The switch has no default, so a compiler that
    // warns of unhandled enumerators can point out a new Command.
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ostrake::cli;
    return RunGuarded([&] {
        // Built before Run, so that signals are already handled while the arguments are parsed,
        // and destroyed after Run has returned its status, which puts the earlier handlers back.
        const InterruptHandling interrupts;
        // Skips the program's name; with argc 0 there is none, and the list is empty.
        return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    });
}
