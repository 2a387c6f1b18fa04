/*
 * Replaces a file in one step: the bytes go to a temporary file beside the target, which is then
 * renamed over it. WriteWholeFile first resolves links and refuses a target that is not a regular
 * file, so the rename replaces neither a link nor a device.
 */
#include "scene_files/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace XSI::host {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxFileNameBytes = 255;
constexpr const char* kTemporarySuffix = ".tmp-XXXXXX";
// As many links as the system itself follows.
constexpr int kMostLinks = 40;

// What stands at a place that is not a regular file, or empty.
std::string NotAFile(const fs::path& place) {
    // A failing stat also gives an empty answer, so a file that does not exist yet is accepted.
    struct stat status;
    if (::stat(place.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return {};
    if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
    if (S_ISCHR(status.st_mode)) return "is a character device, not a file";
    if (S_ISFIFO(status.st_mode)) return "is a FIFO, not a file";
    return "is not a regular file";
}

// A hidden temporary name beside the place: "." and its name, cut to fit 255 bytes with the
// suffix.
std::string TemporaryPattern(const fs::path& place) {
    std::string name = place.filename().string();
    // The suffix has 11 bytes, so 255 - 1 - 11 leaves 243 for the name.
    const size_t room = kMaxFileNameBytes - 1 - std::strlen(kTemporarySuffix);
    if (name.size() > room) {
        // Steps back over UTF-8 continuation bytes so that no character is split: with a
        // three-byte character at bytes 242 to 244, the cut moves from 243 to 242.
        size_t end = room;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
        name.resize(end);
    }
    return (place.parent_path() / ("." + name + kTemporarySuffix)).string();
}

bool WriteAll(int descriptor, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried, and a partial one goes on from where it stopped.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

std::string FollowLinks(const std::string& given) {
    fs::path path = given;
    std::error_code error;
    // The limit ends a cycle of links; the path reached by then is returned.
    for (int links = 0; links < kMostLinks && fs::is_symlink(path, error); ++links) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    const fs::path place = FollowLinks(path);
    if (const std::string refusal = NotAFile(place); !refusal.empty()) {
        error = "cannot write " + path + ": " + refusal;
        return false;
    }
    std::string temporary = TemporaryPattern(place);
    // mkstemp replaces the X's in this string, so the rename below uses the real name.
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat existing;
    // The mask can be read only by setting it, hence the second call that puts it back. mkstemp
    // creates the file for its owner alone, so the mode is set here: that of the existing file, or
    // 0666 less the mask, 0644 for a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, ::stat(place.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666 & ~mask);
    const bool written = WriteAll(descriptor, bytes);
    // Saved now because close may overwrite errno.
    const int writeError = errno;
    // The order matters: the descriptor is closed even after a failed write, and the rename is
    // reached only when both writing and closing succeeded.
    if (::close(descriptor) != 0 || !written || ::rename(temporary.c_str(), place.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace XSI::host
