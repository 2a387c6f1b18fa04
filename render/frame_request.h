#pragma once
#include <cstdint>
#include <vector>

#include "xsi_renderercontext.h"

namespace ostrake {

// A rectangle of the frame in pixels, from its bottom-left corner.
struct PixelRect {
    uint32_t left = 0;
    uint32_t bottom = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// What one render is asked for, read from the host while the scene data is locked: the frame,
// the crop window to fill, the renderer property's colour and the time.
struct FrameRequest {
    uint32_t width = 0, height = 0;
    PixelRect crop;
    double red = 0, green = 0, blue = 0, alpha = 0;
    double time = 0;
};

FrameRequest ReadFrameRequest(const XSI::RendererContext& context);

// The tiles in which the crop window reaches the render view: 32 x 32 pixels, row after row
// from the bottom, each row from left to right; the last tile of a row or column is cut at the
// window's edge, and is sent with no width (or height) when the edge falls on a whole tile.
std::vector<PixelRect> CropTiles(const PixelRect& crop);

}  // namespace ostrake
