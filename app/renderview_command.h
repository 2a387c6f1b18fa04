#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake renderview`: loads the plug-in and SCENE (or the bundled sample), opens the settings
// page with the --set changes, runs the plug-in's renderer item "Velorin Renderer" through the
// host's render view for one frame of --size, --crop and --color, and writes the frame to -o as
// a PNG image. The item renders the scene with the console renderer of binPath, or fills the
// frame with the colour where there is none. SIGINT or SIGTERM aborts the render (the item's
// abort, from another thread) and nothing is written. Returns the exit status.
int RunRenderView(const CommandLine& commandLine);

}  // namespace ostrake::cli
