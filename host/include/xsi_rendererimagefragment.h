#pragma once
#include "xsi_renderer.h"

namespace XSI {

static_assert(sizeof(unsigned int) == 4, "a pixel is one 32-bit word");

// A rectangle of pixels that a renderer item hands to the render view. The host reads it
// through these five operations only. Offsets count from the frame's bottom-left corner;
// rows count from the fragment's bottom.
class RendererImageFragment {
public:
    virtual unsigned int GetOffsetX() const = 0;
    virtual unsigned int GetOffsetY() const = 0;
    virtual unsigned int GetWidth() const = 0;
    virtual unsigned int GetHeight() const = 0;
    // Writes one row into `pixels`, GetWidth() words of red in the lowest byte, then green,
    // blue and alpha in the highest. False when the row cannot be given.
    virtual bool GetScanlineRGBA(unsigned int row, siImageBitDepth bitDepth, unsigned int* pixels) const = 0;

protected:
    ~RendererImageFragment() = default;
};

}  // namespace XSI
