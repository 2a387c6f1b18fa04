#include "geometry/side_file_digest.h"

namespace ostrake {

SideFileDigest::SideFileDigest(SideFileReuse* frames, const XSI::X3DObject& object, std::string sceneName)
    : frames_(frames), digest_(frames ? std::make_unique<GeometryDigest>() : nullptr), object_(&object),
      sceneName_(std::move(sceneName)) {}

bool SideFileDigest::NamesEarlierFile() {
    if (!digest_) return false;
    earlierFile_ = frames_->EarlierFile(*object_, digest_->Finish(), sceneName_);
    return !earlierFile_.empty();
}

}  // namespace ostrake
