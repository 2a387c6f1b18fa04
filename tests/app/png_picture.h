#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace ostrake::testing {

// A PNG file read back as 8-bit RGBA pixels, its top row first, each pixel one word with red in
// the lowest byte; 0 x 0 when the file cannot be read as PNG.
struct Picture {
    unsigned int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Picture ReadPicture(const std::filesystem::path& path);

// A pixel's word from its channels.
constexpr uint32_t Rgba(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    return red | green << 8 | blue << 16 | alpha << 24;
}

}  // namespace ostrake::testing
