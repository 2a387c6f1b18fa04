#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "export/common/side_file_reuse.h"
#include "geometry/geometry_digest.h"
#include "xsi_x3dobject.h"

namespace ostrake {

static_assert(std::is_same_v<SideFileReuse::Digest, GeometryDigest::Value>);

// The digest of one side file in an animation export, taken of the values as they are handed to
// the file, and the earlier frame's file that serves in its place when an earlier frame wrote
// the very same file for the object (hair files). Outside an animation export it takes nothing
// and never names an earlier file.
class SideFileDigest {
public:
    // For the object's side file, which the scene names `sceneName` in this frame; `frames`: the
    // side files of the animation's earlier frames, or nullptr outside an animation export. An
    // object with several side files gives each its own `part`.
    SideFileDigest(SideFileReuse* frames, const XSI::X3DObject& object, std::string sceneName, int part = 0);
    // The digest alone, of a side file that is read but not written (Only): Finish gives it.
    explicit SideFileDigest(const XSI::X3DObject& object);

    bool Active() const { return digest_ != nullptr; }
    bool Only() const { return only_; }
    void Note(const void* data, size_t bytes) {
        if (digest_) digest_->Add(data, bytes);
    }
    void Note(std::string_view text) { Note(text.data(), text.size()); }
    // A list of numbers, with its length so that lists noted one after another stay apart.
    template <typename Number>
    void Note(const std::vector<Number>& values) {
        if (digest_) digest_->AddList(std::span<const Number>(values));
    }

    // After the last note: whether an earlier frame wrote the very file, which the scene then
    // names (EarlierFile) in place of this frame's.
    bool NamesEarlierFile();
    const std::string& EarlierFile() const { return earlierFile_; }
    // After the last note of a digest alone.
    SideFileReuse::Digest Finish() { return digest_->Finish(); }

private:
    SideFileReuse* frames_;
    bool only_ = false;
    std::unique_ptr<GeometryDigest> digest_;
    const XSI::X3DObject* object_;
    std::string sceneName_;
    int part_ = 0;
    std::string earlierFile_;
};

}  // namespace ostrake
