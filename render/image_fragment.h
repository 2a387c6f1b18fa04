#pragma once
#include <cstdint>

#include "xsi_rendererimagefragment.h"

namespace ostrake {

// The colour as one pixel word: red in the lowest byte, then green, blue, and alpha in the
// highest. Each channel is clamped to 0..1 (a channel that is not a number counts as 0),
// multiplied by 255 and truncated.
uint32_t PackColor(double red, double green, double blue, double alpha);

// A rectangle of the render view filled with one colour; every row is the same.
class MyFragment final : public XSI::RendererImageFragment {
public:
    MyFragment(uint32_t offsetX, uint32_t offsetY, uint32_t width, uint32_t height, double red, double green,
               double blue, double alpha);

    unsigned int GetOffsetX() const override { return offsetX; }
    unsigned int GetOffsetY() const override { return offsetY; }
    unsigned int GetWidth() const override { return width; }
    unsigned int GetHeight() const override { return height; }
    bool GetScanlineRGBA(unsigned int row, XSI::siImageBitDepth bitDepth, unsigned int* pixels) const override;

private:
    uint32_t offsetX;
    uint32_t offsetY;
    uint32_t width;
    uint32_t height;
    uint32_t packedColor;
};

}  // namespace ostrake
