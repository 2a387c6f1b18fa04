#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake convert MODEL -o SCENE.scene.json`: loads the plug-in (a host scene file's saved
// settings need it) and the model or scene, places the files it names as --paths asks, and
// writes the scene as a host scene file. Returns the exit status.
int RunConvert(const CommandLine& commandLine);

}  // namespace ostrake::cli
