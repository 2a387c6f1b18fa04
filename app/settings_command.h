#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake settings`: loads the plug-in, adds its settings property to an empty scene and
// prints each parameter as the plug-in defines it: script name, type, default, hard range.
// Returns the exit status.
int RunSettings(const CommandLine& commandLine);

}  // namespace ostrake::cli
