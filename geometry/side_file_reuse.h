#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/sha256.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// A SHA-256 digest of what decides a side file's bytes: the form and switches it is written
// with, then every value of every piece of geometry in the order the pieces are written (world
// positions, normals, UVs, indices), fed as they are read from the host. The formatting of a
// piece depends on nothing else, so two side files of one object with the same digest hold the
// same body.
class GeometryDigest {
public:
    void Add(const void* data, size_t bytes) { sha_.Add(data, bytes); }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    std::array<uint8_t, 32> Finish() { return sha_.Finish(); }

private:
    Sha256 sha_;
};

// Within an animation export: each object's side file as a frame last wrote it, so that a later
// frame whose side file would hold the same bytes names that file instead of writing a copy. A
// frame's files count only once the frame is committed: a frame that fails or is cancelled
// leaves the earlier ones as they were.
class SideFileReuse {
public:
    // The scope of an animation export.
    SideFileReuse();
    ~SideFileReuse();
    SideFileReuse(const SideFileReuse&) = delete;
    SideFileReuse& operator=(const SideFileReuse&) = delete;
};

// Whether an animation export is under way (side files are worth a digest).
bool SideFilesMayBeReused();
// The file name (as the scene names it) of the object's side file from an earlier committed
// frame whose digest is `digest`, or empty; otherwise the frame's own file is noted for the
// frames after it.
std::string EarlierSideFile(const XSI::X3DObject& object, const std::array<uint8_t, 32>& digest,
                            const std::string& thisFramesFile);
// The frame was committed (its files may be named from now on), or not.
void EndFrameSideFiles(bool committed);

}  // namespace ostrake
