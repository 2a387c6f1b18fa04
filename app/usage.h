#pragma once
#include <string>

#include "command_line.h"

// What the `ostrake` command says about its own use.
namespace ostrake::cli {

// The overall help: the commands, where each command's options and the settings are listed,
// the exit statuses. Each command's own help comes from its option table (command_definitions.cpp).
const char* HelpText();
// Prints "ostrake: <message>" on standard error and, on a second line, the help to read: the
// command's own ("ostrake export --help"), or the overall help for Help; returns the usage exit
// status.
int ReportUsageError(const std::string& message, Command command);
// The same for a setting that does not exist or a value that does not fit it: the second line
// points to the list of the settings.
int ReportSettingError(const std::string& message);

}  // namespace ostrake::cli
