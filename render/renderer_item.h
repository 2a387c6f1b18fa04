#pragma once
#include "xsi_ref.h"
#include "xsi_status.h"

namespace ostrake {

// The callbacks of the renderer item "Velorin Renderer" for the host's render view. With the
// console renderer in the folder that binPath names, a render exports the scene into a private
// temporary folder, runs the renderer on it and shows its partial images as they come, then its
// final image; without it, the requested frame is filled, tile by tile, with the flat colour of
// the renderer's property. Each returns OK, a failure or the abort status. The abort may come
// from another thread while a render runs.

// Declares the item: process type, property, output image formats.
XSI::CStatus InitRendererItem(XSI::CRef& context);
XSI::CStatus TermRendererItem(XSI::CRef& context);
XSI::CStatus CleanupRendererItem(XSI::CRef& context);
// Asks the render in progress (or the next one's start) to stop.
XSI::CStatus AbortRendererItem(XSI::CRef& context);
// Renders one frame into the render view.
XSI::CStatus ProcessRendererItem(XSI::CRef& reference);

}  // namespace ostrake
