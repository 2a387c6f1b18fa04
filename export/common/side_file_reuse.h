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
//
// An export of some of the play range's frames holds what a whole export would hold before its
// frames: the files of frames it did not export are recalled (Recall), and the first frame of
// its own whose side file holds the same bytes writes that file under its name (Unwritten), so
// that every frame file names what a whole export's names.
class SideFileReuse {
public:
    using Digest = std::array<uint8_t, 16>;
    struct Written {
        Digest digest;
        std::string file;
        bool here = true;  // written by a frame of this export, not recalled
    };

    // The file name (as the scene names it) of the object's side file from an earlier committed
    // frame of this export whose digest is `digest`, or empty; then this frame's own file is
    // noted for the frames after it. An object that writes several side files tells them apart
    // by `part`.
    std::string EarlierFile(const XSI::X3DObject& object, const Digest& digest, const std::string& thisFramesFile,
                            int part = 0);
    // The two halves of EarlierFile, for a file whose digest is known before it is written: the
    // earlier frame's file with that digest, or empty (Earlier); this frame's file, once written
    // (Note).
    std::string Earlier(const XSI::X3DObject& object, const Digest& digest, int part = 0) const;
    void Note(const XSI::X3DObject& object, const Digest& digest, const std::string& thisFramesFile, int part = 0);
    // The frame was committed (its files may be named from now on), or not.
    void EndFrame(bool committed);

    // The object's side file as a whole export holds it before the next frame: `file`, written
    // by a frame this export skipped, with `digest`. When the run of frames with that digest may
    // have begun before the frames skipped (`mayBeginEarlier`), an entry of this export's own with
    // the same digest is the run's file and stays.
    void Recall(const XSI::X3DObject& object, const Digest& digest, std::string file, bool mayBeginEarlier,
                int part = 0);
    // The object's recalled file that no frame of this export has written yet, or nullptr.
    const Written* Unwritten(const XSI::X3DObject& object, int part = 0) const;

private:
    using Key = std::pair<ObjectKey, int>;  // the object and its side file's part
    std::map<Key, Written> committed_, thisFrame_;
};

}  // namespace ostrake
