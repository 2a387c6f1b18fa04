#pragma once
#include <chrono>
#include <cstdint>
#include <string>

// How long renderview takes for a frame. The plug-in's renderer item sends its window in tiles
// of 32 x 32 pixels, with one tile more along each side for the part the edge cuts (an empty one
// where the side is a multiple of 32), and waits 40 ms after each tile.
namespace ostrake::cli {

inline constexpr unsigned int kTileSide = 32;
inline constexpr std::chrono::milliseconds kTileWait{40};
// The longest a frame may take, and so the most tiles it may have (7500).
inline constexpr std::chrono::minutes kLongestFrame{5};
inline constexpr uint64_t kMostTiles = kLongestFrame / kTileWait;

// The tiles of a window of this size.
uint64_t TilesOf(unsigned int width, unsigned int height);

// Why a frame of this size would take too long ("16641 tiles at 40 ms each would take 11 min 6 s;
// ..."); empty when it would not.
std::string FrameTimeFault(unsigned int width, unsigned int height);

}  // namespace ostrake::cli
