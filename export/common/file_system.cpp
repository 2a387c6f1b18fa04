/*
 * Forwards each method to one system call and leaves errno as that call set it. ReadLink, which
 * may have to ask again, and Exchange, which depends on the platform's headers, do more.
 */
#include "export/common/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ostrake {

// mkstemp writes the name it made into the string's own bytes, so the caller reads the final path
// from `pattern`.
int FileSystem::MakeTemporary(std::string& pattern, const std::string&) { return ::mkstemp(pattern.data()); }

int FileSystem::SetMode(int descriptor, mode_t mode) { return ::fchmod(descriptor, mode); }

ssize_t FileSystem::Write(int descriptor, const char* data, size_t size) { return ::write(descriptor, data, size); }

ssize_t FileSystem::CopyRange(int from, off_t* offset, int to, size_t size) {
    // The null output offset makes the copy land at the file position of `to` and advance it.
    return ::copy_file_range(from, offset, to, nullptr, size, 0);
}

ssize_t FileSystem::ReadAt(int descriptor, char* data, size_t size, off_t offset) {
    return ::pread(descriptor, data, size, offset);
}

int FileSystem::Close(int descriptor) { return ::close(descriptor); }

int FileSystem::Status(const std::string& path, struct stat& status) { return ::stat(path.c_str(), &status); }

int FileSystem::LinkStatus(const std::string& path, struct stat& status) { return ::lstat(path.c_str(), &status); }

int FileSystem::ReadLink(const std::string& path, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return -1;
        // readlink cuts a long target without an error, so a full buffer may be incomplete: a
        // target of 256 bytes is read again with 512.
        if (static_cast<size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<size_t>(length));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int FileSystem::Rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

int FileSystem::Exchange(const std::string& first, const std::string& second) {
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE);
#else
    (void)first, (void)second;
    // PutInPlace takes this error as the sign to move the earlier file aside instead.
    errno = ENOSYS;
    return -1;
#endif
}

int FileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()); }

}  // namespace ostrake
