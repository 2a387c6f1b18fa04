#pragma once
#include <filesystem>
#include <string>

// The scene and the comparison that the farm tests share.
namespace ostrake::testing {

// The bundled sample scene with a short animation, written into `folder` with its textures:
// the play range 1 to `lastFrame`, the box moving from frame 1 to 6 and resting after it, every
// other object resting. Returns the scene file's path ("sample.scene.json").
std::filesystem::path WriteAnimatedSample(const std::filesystem::path& folder, int lastFrame);

// Every file of a whole export's folder is in the farm job's folder with the same bytes.
void ExpectWholeExportIn(const std::filesystem::path& whole, const std::filesystem::path& job);

}  // namespace ostrake::testing
