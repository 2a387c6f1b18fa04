/*
 * Replaces a file as a whole: bytes gather in a temporary file beside the target, and a rename
 * puts it in place at the end. The calls run Open, then Write or WriteFrom in the order of the
 * content, then Commit. The first failure is logged, removes the temporary file and turns later
 * writes into no-ops, so a caller may check Commit alone. Without a successful Commit the target
 * keeps its former content.
 */
#include "export/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "plugin/messages.h"

namespace ostrake {
namespace {

constexpr size_t kBlockSize = 1 << 20;

// "scene.xml" gives ".", "/scene.xml" gives "/" and "/a/scene.xml" gives "/a".
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file gets the usual permissions (0666 less the umask); a replaced file keeps its own.
mode_t ModeFor(const std::string& path) {
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once; a umask of 022 gives
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open() {
    if (path_.empty()) {
        Fail("empty path");
        return false;
    }
    // The temporary file shares the target's folder because rename cannot move a file across file
    // systems.
    std::string pattern = FolderOf(path_) + "/." + NameOf(path_) + ".tmp-XXXXXX";
    descriptor_ = mkstemp(pattern.data());
    if (descriptor_ < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    temporaryPath_ = pattern;
    // mkstemp creates the file with mode 0600, which the rename would otherwise carry over to the
    // target.
    fchmod(descriptor_, ModeFor(path_));
    buffer_.reserve(kBlockSize);
    return true;
}

void AtomicFile::Write(std::string_view bytes) {
    if (failed_ || descriptor_ < 0) return;
    // Flushing before the new bytes are taken keeps them in order, also when a large piece
    // bypasses the buffer.
    if (buffer_.size() + bytes.size() > kBlockSize) {
        if (!Flush()) return;
        // A large piece goes to the file directly instead of through the buffer.
        if (bytes.size() >= kBlockSize) {
            WriteAll(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

void AtomicFile::WriteFrom(int descriptor, size_t size) {
    // The copy goes straight to the descriptor, so buffered bytes must reach the file first.
    if (failed_ || descriptor_ < 0 || !Flush()) return;
    off_t offset = 0;
    while (static_cast<size_t>(offset) < size) {
        const ssize_t copied = ::copy_file_range(descriptor, &offset, descriptor_, nullptr, size - static_cast<size_t>(offset), 0);
        if (copied > 0) continue;
        if (copied < 0 && errno == EINTR) continue;
        // These four errors, like a copy of 0 bytes, lead to the loop below, which resumes at the
        // offset reached; other errors fail the file.
        if (copied < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            Fail(std::strerror(errno));
            return;
        }
        break;  // the system cannot copy between these files: read and write them here
    }
    std::unique_ptr<char[]> block(new char[kBlockSize]);
    while (static_cast<size_t>(offset) < size) {
        const ssize_t got = ::pread(descriptor, block.get(), std::min(kBlockSize, size - static_cast<size_t>(offset)), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            Fail(got < 0 ? std::strerror(errno) : "the file to copy from came back short");
            return;
        }
        if (!WriteAll(std::string_view(block.get(), static_cast<size_t>(got)))) return;
        offset += got;
    }
}

bool AtomicFile::Flush() {
    if (!WriteAll(buffer_)) return false;
    buffer_.clear();
    return true;
}

bool AtomicFile::WriteAll(std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop continues with the rest.
        ssize_t written = ::write(descriptor_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(std::strerror(errno));
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (failed_ || descriptor_ < 0) return false;
    if (!Flush()) return false;
    int descriptor = descriptor_;
    // Cleared before the close, so that Discard does not close the same descriptor again if the
    // close fails.
    descriptor_ = -1;
    if (::close(descriptor) != 0) {
        Fail(std::strerror(errno));
        return false;
    }
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        Fail(std::strerror(errno));
        return false;
    }
    // The temporary name no longer exists after the rename; forgetting it leaves the destructor
    // nothing to remove.
    temporaryPath_.clear();
    return true;
}

void AtomicFile::Fail(const std::string& reason) {
    if (failed_) return;
    failed_ = true;
    Log("Cannot write file: " + path_ + ": " + reason, XSI::siErrorMsg);
    Discard();
}

// Can run repeatedly, since each resource is forgotten once released: Fail calls it, and the
// destructor calls it again.
void AtomicFile::Discard() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    if (!file.Open()) return false;
    file.Write(content);
    return file.Commit();
}

}  // namespace ostrake
