#include "render/image_fragment.h"

#include <algorithm>
#include <cmath>

namespace ostrake {
namespace {

uint32_t ChannelByte(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<uint32_t>(std::clamp(value, 0.0, 1.0) * 255.0);
}

}  // namespace

uint32_t PackColor(double red, double green, double blue, double alpha) {
    return ChannelByte(alpha) << 24 | ChannelByte(blue) << 16 | ChannelByte(green) << 8 | ChannelByte(red);
}

MyFragment::MyFragment(uint32_t offsetX, uint32_t offsetY, uint32_t width, uint32_t height, double red, double green,
                       double blue, double alpha)
    : offsetX(offsetX), offsetY(offsetY), width(width), height(height), packedColor(PackColor(red, green, blue, alpha)) {}

bool MyFragment::GetScanlineRGBA(unsigned int /*row*/, XSI::siImageBitDepth /*bitDepth*/, unsigned int* pixels) const {
    std::fill(pixels, pixels + width, packedColor);
    return true;
}

}  // namespace ostrake
