#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake export`: loads the plug-in and the scene (or model), gets the settings property and
// opens its page, applies -o and every --set (all checked first), places the files the scene
// names as --paths asks, and presses the export button. Returns the exit status.
int RunExport(const CommandLine& commandLine);

}  // namespace ostrake::cli
