/*
 * Sets up the digest that the notes feed and, once they are done, looks up an earlier frame's file
 * by it. A null digest_ marks the inactive state.
 */
#include "geometry/side_file_digest.h"

namespace ostrake {

SideFileDigest::SideFileDigest(SideFileReuse* frames, const XSI::X3DObject& object, std::string sceneName, int part)
    : frames_(frames), digest_(frames ? std::make_unique<GeometryDigest>() : nullptr), object_(&object),
      sceneName_(std::move(sceneName)), part_(part) {}

SideFileDigest::SideFileDigest(const XSI::X3DObject& object)
    : frames_(nullptr), only_(true), digest_(std::make_unique<GeometryDigest>()), object_(&object) {}

bool SideFileDigest::NamesEarlierFile() {
    if (!digest_ || only_) return false;
    // frames_ is set here: without it, digest_ is null or only_ is true.
    earlierFile_ = frames_->EarlierFile(*object_, digest_->Finish(), sceneName_, part_);
    return !earlierFile_.empty();
}

}  // namespace ostrake
