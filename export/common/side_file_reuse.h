#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "export/common/object_key.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// Within an animation export: each object's side file as a frame last wrote it, so that a later
// frame whose side file would hold the same bytes names that file instead of writing a copy. A
// frame's files count only once the frame is committed: a frame that fails or is cancelled
// leaves the earlier ones as they were. Files are told apart by the digest of what decides their
// bytes (geometry/geometry_digest.h).
class SideFileReuse {
public:
    using Digest = std::array<uint8_t, 32>;

    // The file name (as the scene names it) of the object's side file from an earlier committed
    // frame whose digest is `digest`, or empty; then this frame's own file is noted for the
    // frames after it. An object that writes several side files tells them apart by `part`.
    std::string EarlierFile(const XSI::X3DObject& object, const Digest& digest, const std::string& thisFramesFile,
                            int part = 0);
    // The frame was committed (its files may be named from now on), or not.
    void EndFrame(bool committed);

private:
    struct Written {
        Digest digest;
        std::string file;
    };
    using Key = std::pair<ObjectKey, int>;  // the object and its side file's part
    std::map<Key, Written> committed_, thisFrame_;
};

}  // namespace ostrake
