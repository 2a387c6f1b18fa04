#include "export/common/side_file_reuse.h"

#include <utility>

namespace ostrake {

std::string SideFileReuse::EarlierFile(const XSI::X3DObject& object, const Digest& digest,
                                       const std::string& thisFramesFile, int part) {
    const Key key{KeyOf(object.GetRef()), part};
    const auto earlier = committed_.find(key);
    if (earlier != committed_.end() && earlier->second.digest == digest) return earlier->second.file;
    thisFrame_[key] = {digest, thisFramesFile};
    return {};
}

void SideFileReuse::EndFrame(bool committed) {
    if (committed) {
        for (auto& [key, written] : thisFrame_) committed_[key] = std::move(written);
    }
    thisFrame_.clear();
}

}  // namespace ostrake
