/*
 * Counts a window's tiles and words the objection to a frame with too many.
 */
#include "frame_time.h"

namespace ostrake::cli {

uint64_t TilesOf(unsigned int width, unsigned int height) {
    // Widened before multiplying, so the product cannot wrap at 32 bits; 1920 x 1080 gives 61 * 34
    // = 2074.
    return (uint64_t(width) / kTileSide + 1) * (uint64_t(height) / kTileSide + 1);
}

std::string FrameTimeFault(unsigned int width, unsigned int height) {
    const uint64_t tiles = TilesOf(width, height);
    if (tiles <= kMostTiles) return std::string();
    // Rounded up: 16641 * 40 ms is 665.64 s, shown as 11 min 6 s.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(kTileWait * tiles).count();
    return std::to_string(tiles) + " tiles at " + std::to_string(kTileWait.count()) + " ms each would take " +
           std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s; a frame may take at most " +
           std::to_string(kMostTiles) + " tiles (" + std::to_string(kLongestFrame.count()) + " minutes)";
}

}  // namespace ostrake::cli
