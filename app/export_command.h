#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake export` and `ostrake render`: loads the plug-in and the scene (or model), opens the
// settings page through the plug-in's menu, applies -o and every --set (all checked first),
// places the files the scene names as --paths asks, presses the page's button (export_vel,
// export_ani, render_vel or render_ani) and unloads the plug-in. On success says what was
// written in one line. Returns the exit status.
int RunExport(const CommandLine& commandLine);

}  // namespace ostrake::cli
