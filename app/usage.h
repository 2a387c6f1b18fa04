#pragma once
#include <string>

// What the `ostrake` command says about its own use.
namespace ostrake::cli {

// The help text: the commands, their options, where the settings are listed, the exit statuses.
const char* HelpText();
// Prints "ostrake: <message>" and a pointer to the help on standard error; returns the usage
// exit status.
int ReportUsageError(const std::string& message);

}  // namespace ostrake::cli
