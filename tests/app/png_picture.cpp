/*
 * Decodes a PNG with libpng's simplified API into packed RGBA words; failure in either the header
 * or the pixel stage gives the empty picture.
 */
#include "png_picture.h"

#include <png.h>

namespace ostrake::testing {

Picture ReadPicture(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return Picture();
    // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on it: four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return Picture();
    Picture picture{image.width, image.height, std::vector<uint32_t>(bytes.size() / 4)};
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = Rgba(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]);
    }
    return picture;
}

}  // namespace ostrake::testing
