#include "export/driver/spill_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ostrake {

SpillFile::SpillFile(const std::string& besidePath) {
    pattern_ = HiddenNameBeside(besidePath, ".spill-XXXXXX");
}

SpillFile::~SpillFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void SpillFile::Write(std::string_view bytes) {
    // The file is made on the first bytes, so that an export without them touches no folder.
    if (!opened_) {
        opened_ = true;
        descriptor_ = mkstemp(pattern_.data());
        if (descriptor_ >= 0) ::unlink(pattern_.c_str());
    }
    while (descriptor_ >= 0 && inMemory_.empty() && !bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;  // the disk refuses: what is left stays in memory
        onDisk_ += static_cast<size_t>(written);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    inMemory_.append(bytes);
}

void SpillFile::CopyTo(AtomicFile& file) {
    if (descriptor_ >= 0 && onDisk_ > 0) file.WriteFrom(descriptor_, onDisk_);
    file.Write(inMemory_);
}

}  // namespace ostrake
