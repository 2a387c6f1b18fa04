#pragma once
#include <string>

// What the `ostrake` command says about its own use.
namespace ostrake::cli {

// The overall help: the commands, where each command's options and the settings are listed,
// the exit statuses. Each command's own help comes from its option table (command_definitions.cpp).
const char* HelpText();
// Prints "ostrake: <message>" and a pointer to the help on standard error; returns the usage
// exit status.
int ReportUsageError(const std::string& message);

}  // namespace ostrake::cli
