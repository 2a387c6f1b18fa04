#pragma once
#include <array>
#include <cstdint>
#include <limits>

// The images that the stand-in console renderer writes, with what the render view must show of
// each pixel: two partial images and the final one. The final image runs through values that
// need clamping, a value that is not a number and values on both sides of the sRGB curve's
// linear part, laid out so that a row or column in the wrong place shows.
namespace ostrake::testing::stand_in {

inline constexpr int kPartialImages = 2;
inline constexpr int kFinalImage = kPartialImages;

struct KnownValue {
    float linear;
    uint8_t shown;  // the byte the render view shows
};

inline constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// Colour channels are shown in sRGB.
inline constexpr std::array<KnownValue, 8> kColourValues = {{
    {0.0f, 0}, {0.5f, 188}, {1.0f, 255}, {4.0f, 255}, {-1.0f, 0}, {kNotANumber, 0}, {0.18f, 118}, {0.002f, 7},
}};
// Alpha is shown linear.
inline constexpr std::array<KnownValue, 6> kAlphaValues = {{
    {1.0f, 255}, {0.5f, 128}, {0.0f, 0}, {2.0f, 255}, {kNotANumber, 0}, {0.25f, 64},
}};

// The known value of one channel (red, green, blue, alpha) at a pixel of `image`, the row
// counted from the top as the image file counts it. A partial image holds the final pixels in
// its top rows (a third of the rows more with each image) and zeros below.
inline const KnownValue& PixelValue(int image, int channel, uint32_t x, uint32_t rowFromTop, uint32_t height) {
    static constexpr KnownValue kUnrendered{0.0f, 0};
    if (image < kFinalImage && uint64_t(rowFromTop) * 3 >= uint64_t(image + 1) * height) return kUnrendered;
    if (channel == 3) return kAlphaValues[(x + rowFromTop) % kAlphaValues.size()];
    return kColourValues[(x + 3 * rowFromTop + 2 * channel) % kColourValues.size()];
}

// The pixel word that the render view shows at (x, y), y counted from the frame's bottom.
inline uint32_t ShownPixel(int image, uint32_t x, uint32_t y, uint32_t height) {
    uint32_t word = 0;
    for (int channel = 0; channel < 4; ++channel) {
        word |= uint32_t(PixelValue(image, channel, x, height - 1 - y, height).shown) << (8 * channel);
    }
    return word;
}

// What the stand-in reads from its environment: the pause between its images; how long it holds
// the second partial image (default: the pause); a status to exit with after the first image
// instead of going on (a negative one: killed by that signal).
inline constexpr const char* kPauseVariable = "OSTRAKE_STAND_IN_PAUSE_MS";
inline constexpr const char* kHoldVariable = "OSTRAKE_STAND_IN_HOLD_MS";
inline constexpr const char* kExitVariable = "OSTRAKE_STAND_IN_EXIT";

}  // namespace ostrake::testing::stand_in
