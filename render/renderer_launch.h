#pragma once
#include "xsi_string.h"

namespace ostrake {

// Starts the renderer on the scene file of the last export (the console executable with
// `brmode` 1, with the page's run settings, else the GUI), or reports that none was written.
// Logs the command line.
void LaunchRenderer();
// Starts the renderer's GUI on a scene file; logs the command line only with `loglevel`.
void RenderLoadedFile(const XSI::CString& path);

}  // namespace ostrake
