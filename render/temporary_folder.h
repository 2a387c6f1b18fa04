#pragma once
#include <string>

namespace ostrake {

// A private folder of the plug-in's own under the system's temporary folder ($TMPDIR, else /tmp),
// readable by the user alone, removed with everything in it when the object ends.
class TemporaryFolder {
public:
    // `prefix` begins the folder's name; a unique ending follows.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // False, with the reason, when no folder could be made.
    bool Made() const { return !path_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Path() const { return path_; }
    // A file's path inside it.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string error_;
};

}  // namespace ostrake
