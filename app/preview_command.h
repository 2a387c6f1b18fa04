#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake preview`: the page's "Render Preview Mat." (blpreview) or, with --export-only,
// "Export Mat. definition" (bExportPrev) for the material --material names. Returns the exit
// status: 2 when the scene uses no material of that name (nothing is written).
int RunPreview(const CommandLine& commandLine);

// `ostrake render-file FILE`: the page's "Render loaded file" (bre_render) on FILE, with the
// settings of the bundled scene or of --scene. Returns the exit status: 2 when FILE is no file.
int RunRenderFile(const CommandLine& commandLine);

}  // namespace ostrake::cli
