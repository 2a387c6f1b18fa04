#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace ostrake {

// The system calls through which an export's files are written, one method per call, with the
// system's conventions: -1 (or a negative count) and errno on failure. Every method makes the
// system's own call; a test derives a file system that fails where it wants (a full disk, one
// target, the n-th rename) and hands it to the export. Methods may be called from any thread.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Makes and opens a new file from `pattern`, whose last six characters ("XXXXXX") become
    // those of the name made (mkstemp); the file is to be put in place as `target`. The open
    // descriptor, or -1.
    virtual int MakeTemporary(std::string& pattern, const std::string& target);
    virtual int SetMode(int descriptor, mode_t mode);
    virtual ssize_t Write(int descriptor, const char* data, size_t size);
    // Copies at most `size` bytes of `from`, starting at `*offset` (which it advances), to the end
    // of `to`, inside the system where it can (copy_file_range).
    virtual ssize_t CopyRange(int from, off_t* offset, int to, size_t size);
    virtual ssize_t ReadAt(int descriptor, char* data, size_t size, off_t offset);
    virtual int Close(int descriptor);
    // What stands at `path`, a link followed (stat) or the link itself (lstat).
    virtual int Status(const std::string& path, struct stat& status);
    virtual int LinkStatus(const std::string& path, struct stat& status);
    // The path that a symbolic link holds (readlink).
    virtual int ReadLink(const std::string& path, std::string& target);
    // Puts `from` in the place of `to`, replacing what stood there.
    virtual int Rename(const std::string& from, const std::string& to);
    // The two files trade places in one step; -1 with ENOSYS where the system cannot.
    virtual int Exchange(const std::string& first, const std::string& second);
    virtual int Remove(const std::string& path);
};

}  // namespace ostrake
