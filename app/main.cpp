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
#include "interruption.h"
#include "preview_command.h"
#include "render_file_command.h"
#include "renderview_command.h"
#include "settings_command.h"
#include "usage.h"
#include "version.h"

namespace {

int Run(const std::vector<std::string>& arguments) {
    using namespace ostrake::cli;
    // `ostrake --version` alone, before the command line is parsed; any other use of the option
    // is the parser's to refuse.
    if (arguments.size() == 1 && arguments.front() == "--version") {
        std::fputs(VersionText().c_str(), stdout);
        return kExitSuccess;
    }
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
    return RunGuarded([&] {
        const InterruptHandling interrupts;
        return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    });
}
