#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "command_line.h"

// The values of the command line that have a form of their own: each reads the whole text, or
// gives nothing.
namespace ostrake::cli {

// The largest frame that renderview draws, in pixels on each side.
constexpr unsigned int kLargestFrameSide = 16384;

struct FrameSize {
    unsigned int width = 0, height = 0;
};

// "64x48": whole numbers from 1 to kLargestFrameSide.
std::optional<FrameSize> ReadFrameSize(std::string_view text);
// "10,20,100,50": LEFT,BOTTOM,WIDTH,HEIGHT, whole numbers from 0 to kLargestFrameSide.
std::optional<Crop> ReadCrop(std::string_view text);
// "1,0.5,0,1": four finite numbers.
std::optional<std::array<double, 4>> ReadColor(std::string_view text);
// "absolute", "relative" or "copy".
std::optional<PathMode> ReadPathMode(std::string_view text);

// "slurm" or "shell".
std::optional<Scheduler> ReadScheduler(std::string_view text);
// A whole number of frames from 1 to 1000000 (farm --chunk).
std::optional<int64_t> ReadChunkSize(std::string_view text);

// "NAME=VALUE" with a NAME of at least one character; the VALUE may be empty.
struct Setting {
    std::string name, value;
};
std::optional<Setting> ReadSetting(std::string_view text);

}  // namespace ostrake::cli
