#include "render/renderer_launch.h"

namespace ostrake {

// Rendering arrives with its own change; until then the buttons start nothing.
void LaunchRenderer() {}
void RenderLoadedFile(const XSI::CString& /*path*/) {}

}  // namespace ostrake
