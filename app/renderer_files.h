#pragma once
#include <string>

// The kinds of file that the renderer reads beside a scene file, for --paths copy.
namespace ostrake::cli {

// Empty when `path` is a regular file of a kind the renderer reads, by its extension and by its
// content (PNG, JPEG, OpenEXR, Radiance HDR, PFM, PPM, TGA, BMP or TIFF images; spectrum files
// of wavelength and value pairs), and lies outside the system's own trees (/proc, /sys, /dev);
// else why not, as a message says it ("is not an image or spectrum file that the renderer
// reads").
std::string NotARendererFile(const std::string& path);

}  // namespace ostrake::cli
