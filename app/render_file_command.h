#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake render-file FILE`: the page's "Render loaded file" (bre_render) on FILE, with the
// settings of the bundled scene or of --scene. Returns the exit status: 2 when FILE is no file.
int RunRenderFile(const CommandLine& commandLine);

}  // namespace ostrake::cli
