#include "export/common/file_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "export/common/worker_pool.h"
#include "plugin/state/messages.h"

namespace ostrake {
namespace {

constexpr size_t kBlockSize = 1 << 20;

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
mode_t ModeFor(FileSystem& files, const std::string& path) {
    struct stat existing;
    if (files.Status(path, existing) == 0) return existing.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Why a target cannot take its file, or empty: a folder in its place would refuse the rename.
std::string TargetRefusal(FileSystem& files, const std::string& path) {
    struct stat existing;
    if (files.LinkStatus(path, existing) == 0 && S_ISDIR(existing.st_mode)) return std::strerror(EISDIR);
    return {};
}

// Puts a complete file in place. Where an earlier file stands, the two trade places in one step
// and the earlier one, now under the temporary name, joins `replaced`: a rename over it would
// have the file system write the new file out before returning and free the earlier file's
// pages on the way, one file after another. Elsewhere (no earlier file, or a file system that
// cannot trade places) it is an ordinary rename.
bool PutInPlace(FileSystem& files, const std::string& temporaryPath, const std::string& path,
                std::vector<std::string>& replaced) {
    struct stat existing;
    if (files.LinkStatus(path, existing) == 0 && (S_ISREG(existing.st_mode) || S_ISLNK(existing.st_mode)) &&
        files.Exchange(temporaryPath, path) == 0) {
        replaced.push_back(temporaryPath);
        return true;
    }
    return files.Rename(temporaryPath, path) == 0;
}

// Removes the files that a transaction replaced, on the export's workers where there are some
// (they are idle by then: every file of the transaction is complete).
void RemoveReplaced(FileSystem& files, const std::vector<std::string>& replaced, WorkerPool* pool) {
    if (!pool || !pool->Parallel()) {
        for (const std::string& path : replaced) files.Remove(path);
        return;
    }
    for (const std::string& path : replaced) pool->Run([&files, path] { files.Remove(path); });
    pool->WaitIdle();
}

}  // namespace

FileTransaction::FileTransaction(FileSystem& files) : files_(files) {}

FileTransaction::~FileTransaction() {
    std::lock_guard<std::mutex> guard(lock_);
    RemoveWaiting();
    open_ = false;
}

void FileTransaction::RemoveWaiting() {
    for (const Waiting& file : waiting_) {
        if (file.complete) files_.Remove(file.temporaryPath);
    }
    waiting_.clear();
}

size_t FileTransaction::Join() {
    std::lock_guard<std::mutex> guard(lock_);
    waiting_.push_back({});
    return waiting_.size() - 1;
}

bool FileTransaction::Complete(size_t slot, std::string temporaryPath, const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_) return false;
    waiting_[slot] = {std::move(temporaryPath), path, true};
    return true;
}

// Every target can take its file; else the first that cannot is logged and the transaction fails.
bool FileTransaction::TargetsTakeTheirFiles() {
    for (const Waiting& file : waiting_) {
        if (!file.complete) continue;
        const std::string refusal = TargetRefusal(files_, file.path);
        if (refusal.empty()) continue;
        Log("Cannot write file: " + file.path + ": " + refusal, XSI::siErrorMsg);
        failed_ = true;
        return false;
    }
    return true;
}

bool FileTransaction::Commit(WorkerPool* removers) {
    std::lock_guard<std::mutex> guard(lock_);
    bool committed = !failed_ && TargetsTakeTheirFiles();
    std::vector<std::string> replaced;
    for (size_t i = 0; committed && i < waiting_.size(); ++i) {
        Waiting& file = waiting_[i];
        if (!file.complete) continue;
        if (PutInPlace(files_, file.temporaryPath, file.path, replaced)) {
            file.complete = false;
            continue;
        }
        Log("Cannot write file: " + file.path + ": " + std::strerror(errno), XSI::siErrorMsg);
        committed = false;
    }
    RemoveReplaced(files_, replaced, removers);
    RemoveWaiting();
    open_ = false;
    return committed;
}

// The file's place among the transaction's files is the order in which the files were made,
// whichever thread completes them.
AtomicFile::AtomicFile(std::string path, FileTransaction& transaction)
    : path_(std::move(path)), files_(transaction.Files()), transaction_(&transaction), slot_(transaction.Join()) {}

AtomicFile::AtomicFile(std::string path, FileSystem& files) : path_(std::move(path)), files_(files) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open() {
    if (path_.empty()) {
        Fail("empty path");
        return false;
    }
    std::string pattern = FolderOf(path_) + "/." + NameOf(path_) + ".tmp-XXXXXX";
    descriptor_ = files_.MakeTemporary(pattern, path_);
    if (descriptor_ < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    temporaryPath_ = pattern;
    files_.SetMode(descriptor_, ModeFor(files_, path_));
    buffer_.reserve(kBlockSize);
    return true;
}

void AtomicFile::Write(std::string_view bytes) {
    if (failed_ || descriptor_ < 0) return;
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
    if (failed_ || descriptor_ < 0 || !Flush()) return;
    off_t offset = 0;
    while (static_cast<size_t>(offset) < size) {
        const ssize_t copied = files_.CopyRange(descriptor, &offset, descriptor_, size - static_cast<size_t>(offset));
        if (copied > 0) continue;
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            Fail(std::strerror(errno));
            return;
        }
        break;  // the system cannot copy between these files: read and write them here
    }
    std::unique_ptr<char[]> block(new char[kBlockSize]);
    while (static_cast<size_t>(offset) < size) {
        const ssize_t got = files_.ReadAt(descriptor, block.get(), std::min(kBlockSize, size - static_cast<size_t>(offset)), offset);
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
        ssize_t written = files_.Write(descriptor_, data, left);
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
    descriptor_ = -1;
    if (files_.Close(descriptor) != 0) {
        Fail(std::strerror(errno));
        return false;
    }
    if (transaction_ && transaction_->Complete(slot_, temporaryPath_, path_)) {
        temporaryPath_.clear();
        return true;
    }
    std::vector<std::string> replaced;
    if (!PutInPlace(files_, temporaryPath_, path_, replaced)) {
        Fail(std::strerror(errno));
        return false;
    }
    // One file, outside a transaction (and maybe on a worker): removed here.
    for (const std::string& earlier : replaced) files_.Remove(earlier);
    temporaryPath_.clear();
    return true;
}

void AtomicFile::Fail(const std::string& reason) {
    if (failed_) return;
    failed_ = true;
    if (transaction_) transaction_->MarkFailed();
    Log("Cannot write file: " + path_ + ": " + reason, XSI::siErrorMsg);
    Discard();
}

void AtomicFile::Discard() {
    if (descriptor_ >= 0) {
        files_.Close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporaryPath_.empty()) {
        files_.Remove(temporaryPath_);
        temporaryPath_.clear();
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    FileSystem system;
    AtomicFile file(path, system);
    if (!file.Open()) return false;
    file.Write(content);
    return file.Commit();
}

}  // namespace ostrake
