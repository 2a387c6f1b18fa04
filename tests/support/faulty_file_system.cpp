/*
 * Injects write and rename errors in front of the inherited FileSystem calls. MakeTemporary marks
 * the descriptors opened for one chosen target, Write asks Refuses about that mark and about a
 * byte budget shared by all files, and Close drops the mark. Rename and Exchange draw on one
 * common call counter. A refused call sets errno and returns -1 without reaching the base class.
 */
#include "support/faulty_file_system.h"

#include <algorithm>
#include <cerrno>

namespace ostrake::testing {

void FaultyFileSystem::FailWritesTo(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    faultyTarget_ = path;
}

int FaultyFileSystem::MakeTemporary(std::string& pattern, const std::string& target) {
    const int descriptor = FileSystem::MakeTemporary(pattern, target);
    std::lock_guard<std::mutex> guard(lock_);
    if (descriptor >= 0 && !faultyTarget_.empty() && target == faultyTarget_) faultyDescriptors_.insert(descriptor);
    return descriptor;
}

bool FaultyFileSystem::Refuses(int descriptor, size_t& size) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (faultyDescriptors_.contains(descriptor)) return true;
    }
    int64_t left = bytesBeforeFullDisk_.load();
    while (left >= 0) {
        if (left == 0) return true;
        const int64_t taken = std::min(static_cast<int64_t>(size), left);
        // A failed exchange reloads `left`, so the next round clamps against what other writers
        // have left over. With 10 bytes left, a write of 16 passes 10 on, and the next write finds
        // 0 and fails.
        if (bytesBeforeFullDisk_.compare_exchange_weak(left, left - taken)) {
            size = static_cast<size_t>(taken);
            return false;
        }
    }
    return false;
}

ssize_t FaultyFileSystem::Write(int descriptor, const char* data, size_t size) {
    if (Refuses(descriptor, size)) {
        errno = ENOSPC;
        return -1;
    }
    return FileSystem::Write(descriptor, data, size);
}

bool FaultyFileSystem::RenameFails() {
    const int number = ++renames_;
    if (renamesBeforeFault_ <= 0) return false;
    return renamesFailForGood_ ? number >= renamesBeforeFault_ : number == renamesBeforeFault_;
}

int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    if (RenameFails()) {
        errno = EPERM;
        return -1;
    }
    return FileSystem::Rename(from, to);
}

int FaultyFileSystem::Exchange(const std::string& first, const std::string& second) {
    if (cannotExchange_) {
        errno = ENOSYS;
        return -1;
    }
    if (RenameFails()) {
        errno = EPERM;
        return -1;
    }
    return FileSystem::Exchange(first, second);
}

int FaultyFileSystem::Close(int descriptor) {
    {
        // The mark goes before the descriptor is closed: once closed, its number may be given to
        // another thread's new file, which would then fail by mistake.
        std::lock_guard<std::mutex> guard(lock_);
        faultyDescriptors_.erase(descriptor);
    }
    return FileSystem::Close(descriptor);
}

}  // namespace ostrake::testing
