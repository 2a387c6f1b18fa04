#include "png_image.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace ostrake::cli {
namespace {

// No exception may cross libpng: a failure becomes libpng's own error.
void Append(png_structp png, png_bytep data, png_size_t length) {
    bool appended = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        appended = false;
    }
    if (!appended) png_error(png, "out of memory");
}

void Flush(png_structp) {}

// A packed word as bytes: red in the lowest byte, then green, blue and alpha.
void Unpack(uint32_t word, png_bytep out) {
    for (int channel = 0; channel < 4; ++channel) out[channel] = static_cast<png_byte>(word >> (8 * channel));
}

}  // namespace

bool EncodePng(const XSI::host::RenderedFrame& frame, std::string& png, std::string& error) {
    png.clear();
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        error = "cannot start the PNG encoder";
        return false;
    }
    std::vector<png_byte> row(size_t(frame.width) * 4);
    // libpng reports its failures by jumping back here; nothing with a destructor is made below.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        error = "cannot encode the PNG image";
        return false;
    }
    png_set_write_fn(writer, &png, Append, Flush);
    png_set_IHDR(writer, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (unsigned int y = frame.height; y-- > 0;) {
        for (unsigned int x = 0; x < frame.width; ++x) Unpack(frame.Pixel(x, y), &row[size_t(x) * 4]);
        png_write_row(writer, row.data());
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
}

}  // namespace ostrake::cli
