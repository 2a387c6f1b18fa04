/*
 * Puts finished export files where they belong so that each placement can be undone. A path is
 * first resolved through its links, and the result is tested for whether it may be replaced.
 * PutInPlace then moves the temporary file in and records in a Placement which of three ways it
 * took. TakeBack and ReplacedFile read that record to find where the earlier file now lies.
 */
#include "export/common/file_placement.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "export/common/export_inputs.h"

namespace ostrake {
namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/a" the slash is at 0 and substr would give an empty folder, so the root is returned as
    // "/".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What stands at a place that is not a regular file, as a message says it.
std::string KindRefusal(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISCHR(mode)) return "is a character device, not a file";
    if (S_ISBLK(mode)) return "is a block device, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

// Renames the earlier file aside under a name of its own, then the new file into its place.
bool MoveAsideAndRename(FileSystem& files, const std::string& temporaryPath, const std::string& place, Placement& done) {
    std::string aside = HiddenNameBeside(place, ".old-XXXXXX");
    // The empty file made here reserves a unique name; the rename below then replaces it with the
    // earlier file.
    const int reserved = files.MakeTemporary(aside, place);
    if (reserved < 0) return false;
    files.Close(reserved);
    if (files.Rename(place, aside) != 0) {
        // Remove may overwrite errno, and the caller needs the reason the rename failed.
        const int error = errno;
        files.Remove(aside);
        errno = error;
        return false;
    }
    if (files.Rename(temporaryPath, place) != 0) {
        const int error = errno;
        files.Rename(aside, place);
        errno = error;
        return false;
    }
    done.kind = Placement::Kind::MovedAside;
    done.aside = aside;
    return true;
}

}  // namespace

std::string FollowLinks(FileSystem& files, const std::string& path) {
    std::string place = path;
    for (int links = 0; links < kMostLinks; ++links) {
        struct stat status;
        std::string target;
        if (files.LinkStatus(place, status) != 0 || !S_ISLNK(status.st_mode) || files.ReadLink(place, target) != 0) {
            return place;
        }
        // A relative target counts from the link's folder: "/a/b/link" holding "../c" becomes
        // "/a/b/../c", and the next turn tests that for being a link.
        place = target.starts_with('/') ? target : FolderOf(place) + "/" + target;
    }
    return place;  // still a link: the refusal says so
}

std::string TargetRefusal(FileSystem& files, const std::string& place, const ExportInputs* inputs) {
    struct stat status;
    if (files.LinkStatus(place, status) != 0) return {};  // nothing there yet
    if (S_ISLNK(status.st_mode)) return std::strerror(ELOOP);
    if (!S_ISREG(status.st_mode)) return KindRefusal(status.st_mode);
    return inputs ? inputs->Describe(place) : std::string();
}

std::string HiddenNameBeside(const std::string& path, std::string_view suffix) {
    std::string name = NameOf(path);
    // One byte goes to the leading dot. With the 11 bytes of ".old-XXXXXX", 243 are left for the
    // name.
    const size_t room = kMaxFileNameBytes - 1 - suffix.size();
    if (name.size() > room) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character sits at
        // 242 and 243, the cut moves back to 242 and drops it whole.
        size_t end = room;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
        name.resize(end);
    }
    return FolderOf(path) + "/." + name + std::string(suffix);
}

bool PutInPlace(FileSystem& files, const std::string& temporaryPath, const std::string& place, Placement& done) {
    done = {Placement::Kind::New, temporaryPath, place, {}};
    struct stat existing;
    if (files.LinkStatus(place, existing) != 0) return files.Rename(temporaryPath, place) == 0;
    if (files.Exchange(temporaryPath, place) == 0) {
        done.kind = Placement::Kind::Exchanged;
        return true;
    }
    // These two errors mean that the trade itself is unsupported, so the slower way is tried;
    // others go to the caller with errno as it stands.
    if (errno != ENOSYS && errno != EINVAL) return false;
    return MoveAsideAndRename(files, temporaryPath, place, done);
}

bool TakeBack(FileSystem& files, const Placement& done) {
    switch (done.kind) {
        case Placement::Kind::New: return files.Rename(done.place, done.temporaryPath) == 0;
        case Placement::Kind::Exchanged: return files.Exchange(done.temporaryPath, done.place) == 0;
        case Placement::Kind::MovedAside: return files.Rename(done.aside, done.place) == 0;
    }
    return false;
}

// Once the file named here is removed, TakeBack has nothing to restore for Exchanged and
// MovedAside.
std::string ReplacedFile(const Placement& done) {
    switch (done.kind) {
        case Placement::Kind::New: return {};
        case Placement::Kind::Exchanged: return done.temporaryPath;
        case Placement::Kind::MovedAside: return done.aside;
    }
    return {};
}

}  // namespace ostrake
