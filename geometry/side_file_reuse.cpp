/*
 * Keeps, for the length of one SideFileReuse scope, the digest and name of each object's last
 * committed side file. EarlierSideFile puts a new file in thisFrame, and EndFrameSideFiles moves
 * it to committed or drops it.
 */
#include "geometry/side_file_reuse.h"

#include "export/common/object_key.h"

#include <map>
#include <utility>

namespace ostrake {
namespace {

struct Written {
    std::array<uint8_t, 32> digest;
    std::string file;
};

struct Reuse {
    bool active = false;
    std::map<ObjectKey, Written> committed, thisFrame;
};

Reuse& TheReuse() {
    static Reuse reuse;
    return reuse;
}

}  // namespace

SideFileReuse::SideFileReuse() { TheReuse() = Reuse{true, {}, {}}; }

SideFileReuse::~SideFileReuse() { TheReuse() = Reuse(); }

bool SideFilesMayBeReused() { return TheReuse().active; }

std::string EarlierSideFile(const XSI::X3DObject& object, const std::array<uint8_t, 32>& digest,
                            const std::string& thisFramesFile) {
    Reuse& reuse = TheReuse();
    const ObjectKey key = KeyOf(object.GetRef());
    const auto earlier = reuse.committed.find(key);
    if (earlier != reuse.committed.end() && earlier->second.digest == digest) return earlier->second.file;
    reuse.thisFrame[key] = {digest, thisFramesFile};
    return {};
}

void EndFrameSideFiles(bool committed) {
    Reuse& reuse = TheReuse();
    if (committed) {
        // Replaces the object's earlier entry, so only the latest committed file is compared:
        // contents A, B, A over three frames write A twice.
        for (auto& [key, written] : reuse.thisFrame) reuse.committed[key] = std::move(written);
    }
    reuse.thisFrame.clear();
}

}  // namespace ostrake
