#pragma once
#include <cstdint>
#include <vector>

#include "render/frame_request.h"
#include "xsi_rendererimagefragment.h"

namespace ostrake {

// The colour as one pixel word: red in the lowest byte, then green, blue, and alpha in the
// highest. Each channel is clamped to 0..1 (a channel that is not a number counts as 0),
// multiplied by 255 and truncated.
uint32_t PackColor(double red, double green, double blue, double alpha);

// A rendered pixel as the render view shows it, packed as PackColor packs: red, green and blue
// turned from linear light into sRGB, alpha kept linear; each channel clamped to 0..1 (one that
// is not a number counts as 0) and rounded to the nearest of 256 steps.
uint32_t PackDisplayColor(float red, float green, float blue, float alpha);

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

// A whole frame of packed pixels, row after row from the bottom, as the render view holds it.
struct DisplayImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

// A rectangle of a frame-sized image, handed to the render view. The image must outlive it.
class ImageFragment final : public XSI::RendererImageFragment {
public:
    ImageFragment(const DisplayImage& image, const PixelRect& tile) : image_(image), tile_(tile) {}

    unsigned int GetOffsetX() const override { return tile_.left; }
    unsigned int GetOffsetY() const override { return tile_.bottom; }
    unsigned int GetWidth() const override { return tile_.width; }
    unsigned int GetHeight() const override { return tile_.height; }
    // False for a row, or a part of one, outside the image.
    bool GetScanlineRGBA(unsigned int row, XSI::siImageBitDepth bitDepth, unsigned int* pixels) const override;

private:
    const DisplayImage& image_;
    PixelRect tile_;
};

}  // namespace ostrake
