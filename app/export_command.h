#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake export`: loads the plug-in and the scene (or model), opens the settings page through
// the plug-in's menu, applies -o and every --set (all checked first), places the files the scene
// names as --paths asks, presses the export button and unloads the plug-in. Returns the exit
// status.
int RunExport(const CommandLine& commandLine);

}  // namespace ostrake::cli
