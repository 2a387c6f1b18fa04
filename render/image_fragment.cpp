/*
 * Supplies the pixels of render view tiles, one row at a time, as 32-bit values with alpha in the
 * top byte, then blue, green and red. MyFragment fills its tile with one colour packed at
 * construction, while ImageFragment copies its rows out of a whole image. PackColor scales
 * channels as they are, whereas PackDisplayColor first applies the sRGB curve to linear colour.
 */
#include "render/image_fragment.h"

#include <algorithm>
#include <cmath>

namespace ostrake {
namespace {

uint32_t ChannelByte(double value) {
    // Clamping leaves NaN as it is, and converting NaN to an integer is undefined, so it becomes 0
    // first.
    if (std::isnan(value)) return 0;
    // The conversion cuts the fraction off: 0.5 gives 127, where RoundedByte gives 128.
    return static_cast<uint32_t>(std::clamp(value, 0.0, 1.0) * 255.0);
}

float Clamped(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

uint32_t RoundedByte(float unit) { return static_cast<uint32_t>(std::lround(unit * 255.0f)); }

// The sRGB transfer function on a linear value within 0..1.
float Srgb(float linear) {
    return linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

uint32_t PackColor(double red, double green, double blue, double alpha) {
    return ChannelByte(alpha) << 24 | ChannelByte(blue) << 16 | ChannelByte(green) << 8 | ChannelByte(red);
}

uint32_t PackDisplayColor(float red, float green, float blue, float alpha) {
    // Alpha is coverage, not light, so it skips the sRGB curve. A linear 0.5 becomes about 0.735,
    // byte 188, in a colour channel but 128 in alpha.
    return RoundedByte(Clamped(alpha)) << 24 | RoundedByte(Srgb(Clamped(blue))) << 16 |
           RoundedByte(Srgb(Clamped(green))) << 8 | RoundedByte(Srgb(Clamped(red)));
}

MyFragment::MyFragment(uint32_t offsetX, uint32_t offsetY, uint32_t width, uint32_t height, double red, double green,
                       double blue, double alpha)
    : offsetX(offsetX), offsetY(offsetY), width(width), height(height), packedColor(PackColor(red, green, blue, alpha)) {}

bool MyFragment::GetScanlineRGBA(unsigned int /*row*/, XSI::siImageBitDepth /*bitDepth*/, unsigned int* pixels) const {
    std::fill(pixels, pixels + width, packedColor);
    return true;
}

bool ImageFragment::GetScanlineRGBA(unsigned int row, XSI::siImageBitDepth /*bitDepth*/, unsigned int* pixels) const {
    // The sums are made in 64 bits so that a large offset can't wrap round and pass the bounds
    // checks.
    const uint64_t y = uint64_t(tile_.bottom) + row;
    if (row >= tile_.height || y >= image_.height || uint64_t(tile_.left) + tile_.width > image_.width) return false;
    // Row 3 of a tile at left 64, bottom 32 in an image 640 wide starts at pixel 35 * 640 + 64 =
    // 22464. A tile of no width copies nothing and still succeeds.
    const uint32_t* start = image_.pixels.data() + y * image_.width + tile_.left;
    std::copy(start, start + tile_.width, pixels);
    return true;
}

}  // namespace ostrake
