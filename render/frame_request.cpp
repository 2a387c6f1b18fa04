#include "render/frame_request.h"

#include "xsi_customproperty.h"

namespace ostrake {
namespace {

constexpr uint32_t kTileSize = 32;

// The extent of tile `index` along a crop edge of `length` pixels: whole tiles, the last one
// cut at the edge (zero when the length is a multiple of the tile size).
uint32_t TileExtent(uint32_t index, uint32_t length) {
    return uint64_t(kTileSize) * (index + 1) > length ? length - kTileSize * index : kTileSize;
}

}  // namespace

FrameRequest ReadFrameRequest(const XSI::RendererContext& context) {
    auto attribute = [&](const char* name) { return static_cast<unsigned int>(context.GetAttribute(name)); };
    const double time = context.GetTime();
    const XSI::Property property = context.GetRendererProperty(time);
    auto channel = [&](const char* name) { return static_cast<double>(property.GetParameterValue(name, time)); };
    FrameRequest request;
    request.width = attribute("ImageWidth");
    request.height = attribute("ImageHeight");
    request.crop = {attribute("CropLeft"), attribute("CropBottom"), attribute("CropWidth"), attribute("CropHeight")};
    request.red = channel("Color_R");
    request.green = channel("Color_G");
    request.blue = channel("Color_B");
    request.alpha = channel("Color_A");
    request.time = time;
    return request;
}

std::vector<PixelRect> CropTiles(const PixelRect& crop) {
    std::vector<PixelRect> tiles;
    tiles.reserve(size_t(crop.width / kTileSize + 1) * (crop.height / kTileSize + 1));
    for (uint32_t ty = 0; ty <= crop.height / kTileSize; ++ty) {
        for (uint32_t tx = 0; tx <= crop.width / kTileSize; ++tx) {
            tiles.push_back({crop.left + kTileSize * tx, crop.bottom + kTileSize * ty, TileExtent(tx, crop.width),
                             TileExtent(ty, crop.height)});
        }
    }
    return tiles;
}

}  // namespace ostrake
