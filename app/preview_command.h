#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake preview`: the page's "Render Preview Mat." (blpreview) or, with --export-only,
// "Export Mat. definition" (bExportPrev) for the material --material names. Returns the exit
// status: 2 when the scene uses no material of that name (nothing is written).
int RunPreview(const CommandLine& commandLine);

}  // namespace ostrake::cli
