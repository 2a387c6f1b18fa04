// The `ostrake` command: loads the plug-in library and host scenes, and drives the plug-in as
// the host would.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "convert_command.h"
#include "exit_status.h"
#include "export_command.h"
#include "settings_command.h"
#include "usage.h"

int main(int argc, char** argv) {
    using namespace ostrake::cli;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine commandLine;
    std::string error;
    if (!ParseCommandLine(arguments, commandLine, error)) return ReportUsageError(error);
    switch (commandLine.command) {
        case Command::Help: std::fputs(HelpText(), stdout); return kExitSuccess;
        case Command::Export: return RunExport(commandLine);
        case Command::Settings: return RunSettings(commandLine);
        case Command::Convert: return RunConvert(commandLine);
    }
    return kExitUsage;
}
