#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake renderview`: loads the plug-in, runs its renderer item "Velorin Renderer" through the
// host's render view for one frame of --size, --crop and --color, and writes the frame to -o as
// a PNG image. SIGINT or SIGTERM aborts the render (the item's abort, from another thread) and
// nothing is written. Returns the exit status.
int RunRenderView(const CommandLine& commandLine);

}  // namespace ostrake::cli
