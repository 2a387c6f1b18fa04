#pragma once
// The cases of export_speed that time what a user waits for: whole `ostrake export` processes
// (the scene file's load and the export) and an animation of a static mesh, each against `dd`
// of the bytes it wrote, in the same round.
#include <filesystem>

namespace ostrake::bench {

// A host scene file of 200 meshes of 5000 quads with their positions and polygons inline.
void ExportInlineMeshesScene(const std::filesystem::path& folder, int rounds);
// A host scene file naming the 2,000,000-triangle benchmark mesh as a binary PLY file.
void ExportPlyScene(const std::filesystem::path& folder, int rounds);
// `ostrake export --anim` over 5 frames of that mesh, standing still, against the one frame's
// export; then the frames of one animation export timed one by one in this process.
void ExportStaticAnimation(const std::filesystem::path& folder, int rounds);

}  // namespace ostrake::bench
