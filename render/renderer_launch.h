#pragma once
#include "xsi_string.h"

namespace ostrake {

// Starts the renderer on the scene file of the last export, or reports that none was written.
void LaunchRenderer();
// Starts the renderer's GUI on a scene file chosen on the page.
void RenderLoadedFile(const XSI::CString& path);

}  // namespace ostrake
