#pragma once
#include "xsi_context.h"
#include "xsi_customproperty.h"
#include "xsi_rendererimagefragment.h"

namespace XSI {

// What the host hands to a renderer item's process callback: the frame to render (context
// attributes "ImageWidth", "ImageHeight", "CropLeft", "CropBottom", "CropWidth",
// "CropHeight"), its time, the renderer's property, and the render view to fill.
class RendererContext : public Context {
public:
    RendererContext() = default;
    RendererContext(const CRef& ref);

    // The frame being rendered.
    double GetTime() const;
    // The renderer's options property, read at a time.
    Property GetRendererProperty(double time) const;
    // Starts a new image in the render view, every pixel cleared.
    CStatus NewFrame(unsigned int width, unsigned int height);
    // Copies a fragment into the image; pixels outside the frame are dropped.
    CStatus NewFragment(const RendererImageFragment& fragment);
};

}  // namespace XSI
