/*
 * Remembers, per object and part, the last side file and its digest so that later frames can name
 * it again. Earlier reads only committed_, while Note writes to thisFrame_, which EndFrame merges
 * or drops; each frame must therefore end with EndFrame. Recall writes straight to committed_ but
 * marks the entry as not written here, which hides it from Earlier and shows it to Unwritten.
 */
#include "export/common/side_file_reuse.h"

#include <utility>

namespace ostrake {

std::string SideFileReuse::EarlierFile(const XSI::X3DObject& object, const Digest& digest,
                                       const std::string& thisFramesFile, int part) {
    std::string earlier = Earlier(object, digest, part);
    // A match is not noted again, so the entry keeps naming the first file of the run. Only the
    // latest digest is kept: after digests A, A, B, a return to A is noted as a new file.
    if (earlier.empty()) Note(object, digest, thisFramesFile, part);
    return earlier;
}

std::string SideFileReuse::Earlier(const XSI::X3DObject& object, const Digest& digest, int part) const {
    const auto earlier = committed_.find(Key{KeyOf(object.GetRef()), part});
    if (earlier != committed_.end() && earlier->second.here && earlier->second.digest == digest) {
        return earlier->second.file;
    }
    return {};
}

void SideFileReuse::Note(const XSI::X3DObject& object, const Digest& digest, const std::string& thisFramesFile,
                         int part) {
    thisFrame_[Key{KeyOf(object.GetRef()), part}] = {digest, thisFramesFile, true};
}

void SideFileReuse::Recall(const XSI::X3DObject& object, const Digest& digest, std::string file, bool mayBeginEarlier,
                           int part) {
    const Key key{KeyOf(object.GetRef()), part};
    const auto own = committed_.find(key);
    if (mayBeginEarlier && own != committed_.end() && own->second.digest == digest) return;
    committed_[key] = {digest, std::move(file), false};
}

// The pointer leads into committed_, so a later Recall or EndFrame can change what it shows.
const SideFileReuse::Written* SideFileReuse::Unwritten(const XSI::X3DObject& object, int part) const {
    const auto entry = committed_.find(Key{KeyOf(object.GetRef()), part});
    return entry == committed_.end() || entry->second.here ? nullptr : &entry->second;
}

void SideFileReuse::EndFrame(bool committed) {
    if (committed) {
        for (auto& [key, written] : thisFrame_) committed_[key] = std::move(written);
    }
    thisFrame_.clear();
}

}  // namespace ostrake
