#pragma once
#include "xsi_ref.h"
#include "xsi_status.h"

namespace ostrake {

// The callbacks of the renderer item "Velorin Renderer" for the host's render view, which fill
// the requested frame, tile by tile, with the flat colour of the renderer's property. Each
// returns OK or the abort status. The abort may come from another thread while a render runs.

// Declares the item: process type, property, output image formats.
XSI::CStatus InitRendererItem(XSI::CRef& context);
XSI::CStatus TermRendererItem(XSI::CRef& context);
XSI::CStatus CleanupRendererItem(XSI::CRef& context);
// Asks the render in progress (or the next one's start) to stop.
XSI::CStatus AbortRendererItem(XSI::CRef& context);
// Renders one frame into the render view.
XSI::CStatus ProcessRendererItem(XSI::CRef& context);

}  // namespace ostrake
