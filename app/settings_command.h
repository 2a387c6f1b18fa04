#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake settings`: loads the plug-in and the scene (when given; else the host's empty
// scene), opens the settings page through the plug-in's menu, makes every --set as a page
// change (all checked first), and prints the page as the host shows it; with --html writes it
// to a file instead; with --parameters prints each parameter as the plug-in defines it (script
// name, type, default, hard range). Unloads the plug-in at the end. Returns the exit status.
int RunSettings(const CommandLine& commandLine);

}  // namespace ostrake::cli
