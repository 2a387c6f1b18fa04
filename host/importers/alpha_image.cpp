/*
 * Extracts the alpha channel of a PNG or TGA image, scales or thresholds it, and writes it as a
 * grey PNG in memory. Either reader fills the same Alpha record, one byte per texel with the top
 * row first, so the later steps need not know the source format.
 */
#include "importers/alpha_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <png.h>

namespace XSI::host::import {
namespace {

struct Alpha {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> values;  // top row first
};

bool PngAlpha(const std::string& bytes, Alpha& alpha, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    // Asking for grey plus alpha makes libpng convert whatever the file holds to two 8-bit values
    // per pixel. It must be set before PNG_IMAGE_SIZE, which computes the buffer from the format.
    image.format = PNG_FORMAT_GA;
    alpha.width = image.width;
    alpha.height = image.height;
    std::vector<uint8_t> greyAlpha(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, greyAlpha.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    alpha.values.resize(greyAlpha.size() / 2);
    // Each pair is grey then alpha, so alpha sits at the odd offsets.
    for (size_t i = 0; i < alpha.values.size(); ++i) alpha.values[i] = greyAlpha[i * 2 + 1];
    return true;
}

// The TGA images that the importer writes of a model's uncompressed textures: true colour,
// 32 bits, first row at the top.
bool TgaAlpha(const std::string& bytes, Alpha& alpha) {
    // The header takes 18 bytes, so the size is tested before any field is read.
    if (bytes.size() < 18 || bytes[2] != 2 || bytes[16] != 32) return false;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    // Sizes are stored low byte first: bytes 0 and 2 give 512.
    alpha.width = byte(12) | (byte(13) << 8);
    alpha.height = byte(14) | (byte(15) << 8);
    const size_t texels = size_t{alpha.width} * alpha.height;
    if (bytes.size() < 18 + texels * 4) return false;
    alpha.values.resize(texels);
    const bool topFirst = (byte(17) & 0x20) != 0;
    for (size_t row = 0; row < alpha.height; ++row) {
        // Files stored bottom row first are flipped here: with height 4, output row 0 reads stored
        // row 3.
        const size_t from = topFirst ? row : alpha.height - 1 - row;
        for (size_t x = 0; x < alpha.width; ++x) {
            // Texels are stored blue, green, red, alpha, hence the offset of 3.
            alpha.values[row * alpha.width + x] = byte(18 + (from * alpha.width + x) * 4 + 3);
        }
    }
    return true;
}

}  // namespace

bool AlphaAsGreyPng(const std::string& image, double factor, double cutoff, std::string& png, std::string& error) {
    Alpha alpha;
    const bool isPng = image.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(image.data()), 0, 8) == 0;
    if (isPng ? !PngAlpha(image, alpha, error) : !TgaAlpha(image, alpha)) {
        // TgaAlpha gives no reason of its own, while PngAlpha passes on libpng's message.
        if (error.empty()) error = "it is neither a PNG nor an uncompressed TGA image";
        return false;
    }
    for (uint8_t& value : alpha.values) {
        // With factor 0.5 a value of 200 gives an opacity of about 0.392: 100 without a cutoff, 0
        // with a cutoff of 0.5 and 255 with 0.3. The clamp matters for factors above 1, whose
        // result would not fit a byte.
        const double opacity = factor * value / 255.0;
        value = cutoff >= 0 ? (opacity >= cutoff ? 255 : 0)
                            : static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = alpha.width;
    out.height = alpha.height;
    out.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // The first call only measures the PNG; the second writes it and updates `size`, to which the
    // string is then trimmed.
    if (!png_image_write_get_memory_size(out, size, 0, alpha.values.data(), 0, nullptr)) {
        error = out.message;
        return false;
    }
    png.resize(size);
    if (!png_image_write_to_memory(&out, png.data(), &size, 0, alpha.values.data(), 0, nullptr)) {
        error = out.message;
        return false;
    }
    png.resize(size);
    return true;
}

}  // namespace XSI::host::import
