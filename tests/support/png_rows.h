#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// One-row PNG images for tests of textures' alpha: written from RGBA texels, read back as grey.
namespace ostrake::testing {

// A PNG of one row of RGBA texels.
inline std::string RgbaRowPng(const std::vector<uint8_t>& texels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texels.size() / 4);
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_get_memory_size(image, size, 0, texels.data(), 0, nullptr);
    std::string png(size, '\0');
    png_image_write_to_memory(&image, png.data(), &size, 0, texels.data(), 0, nullptr);
    png.resize(size);
    return png;
}

// The grey values of a PNG's pixels; empty when the bytes are not a PNG.
inline std::vector<uint8_t> GreyRow(const std::string& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> grey(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr);
    return grey;
}

}  // namespace ostrake::testing
