#include "export/common/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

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
mode_t ModeFor(const std::string& path) {
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The open transaction's files, in the order they were made: complete ones wait under their
// temporary names; a file given up leaves its place empty.
struct Transaction {
    struct Waiting {
        std::string temporaryPath, path;
        bool complete = false;
    };
    std::mutex lock;
    bool open = false;
    std::atomic<bool> failed = false;
    std::vector<Waiting> waiting;

    void RemoveWaiting() {
        for (const Waiting& file : waiting) {
            if (file.complete) ::unlink(file.temporaryPath.c_str());
        }
        waiting.clear();
    }
};

Transaction& OpenTransaction() {
    static Transaction transaction;
    return transaction;
}

// Bytes that may still be written before the injected full disk; negative: no fault.
std::atomic<int64_t> writesBeforeFault{-1};

// The target whose writes fail (injected), or empty.
std::mutex faultyTargetLock;
std::string faultyTarget;

bool IsFaultyTarget(const std::string& path) {
    std::lock_guard<std::mutex> guard(faultyTargetLock);
    return !faultyTarget.empty() && faultyTarget == path;
}

// write(), or the injected full disk.
ssize_t WriteSome(int descriptor, const char* data, size_t size) {
    int64_t left = writesBeforeFault.load();
    if (left >= 0) {
        if (left == 0) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min(size, static_cast<size_t>(left));
        writesBeforeFault -= static_cast<int64_t>(size);
    }
    return ::write(descriptor, data, size);
}

// Why a target cannot take its file, or empty: a folder in its place would refuse the rename.
std::string TargetRefusal(const std::string& path) {
    struct stat existing;
    if (lstat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return std::strerror(EISDIR);
    return {};
}

// Puts a complete file in place. Where an earlier file stands, the two trade places in one step
// and the earlier one, now under the temporary name, joins `replaced`: a rename over it would
// have the file system write the new file out before returning and free the earlier file's
// pages on the way, one file after another. Elsewhere (no earlier file, or a file system that
// cannot trade places) it is an ordinary rename.
bool PutInPlace(const std::string& temporaryPath, const std::string& path, std::vector<std::string>& replaced) {
#ifdef RENAME_EXCHANGE
    struct stat existing;
    if (lstat(path.c_str(), &existing) == 0 && (S_ISREG(existing.st_mode) || S_ISLNK(existing.st_mode)) &&
        ::renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        replaced.push_back(temporaryPath);
        return true;
    }
#else
    (void)replaced;
#endif
    return std::rename(temporaryPath.c_str(), path.c_str()) == 0;
}

// Removes the files that a transaction replaced, on the export's workers where there are some
// (they are idle by then: every file of the transaction is complete).
void RemoveReplaced(const std::vector<std::string>& replaced) {
    WorkerPool* pool = CurrentWorkers();
    if (!pool || !pool->Parallel()) {
        for (const std::string& path : replaced) ::unlink(path.c_str());
        return;
    }
    for (const std::string& path : replaced) pool->Run([path] { ::unlink(path.c_str()); });
    pool->WaitIdle();
}

}  // namespace

void FailWritesAfter(int64_t bytes) { writesBeforeFault = bytes; }

void FailWritesTo(const std::string& path) {
    std::lock_guard<std::mutex> guard(faultyTargetLock);
    faultyTarget = path;
}

FileTransaction::FileTransaction() {
    Transaction& transaction = OpenTransaction();
    std::lock_guard<std::mutex> guard(transaction.lock);
    transaction.open = true;
    transaction.failed = false;
    transaction.waiting.clear();
}

FileTransaction::~FileTransaction() {
    Transaction& transaction = OpenTransaction();
    std::lock_guard<std::mutex> guard(transaction.lock);
    transaction.RemoveWaiting();
    transaction.open = false;
}

bool FileTransaction::Failed() const { return OpenTransaction().failed; }

bool FileTransaction::Commit() {
    Transaction& transaction = OpenTransaction();
    std::lock_guard<std::mutex> guard(transaction.lock);
    if (!transaction.failed) {
        for (const Transaction::Waiting& file : transaction.waiting) {
            if (!file.complete) continue;
            const std::string refusal = TargetRefusal(file.path);
            if (refusal.empty()) continue;
            Log("Cannot write file: " + file.path + ": " + refusal, XSI::siErrorMsg);
            transaction.failed = true;
            break;
        }
    }
    bool committed = !transaction.failed;
    std::vector<std::string> replaced;
    for (size_t i = 0; committed && i < transaction.waiting.size(); ++i) {
        Transaction::Waiting& file = transaction.waiting[i];
        if (!file.complete) continue;
        if (PutInPlace(file.temporaryPath, file.path, replaced)) {
            file.complete = false;
            continue;
        }
        Log("Cannot write file: " + file.path + ": " + std::strerror(errno), XSI::siErrorMsg);
        committed = false;
    }
    RemoveReplaced(replaced);
    transaction.RemoveWaiting();
    transaction.open = false;
    return committed;
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    // The file's place among the transaction's files is the order in which the files were made,
    // whichever thread completes them.
    Transaction& transaction = OpenTransaction();
    std::lock_guard<std::mutex> guard(transaction.lock);
    if (transaction.open) {
        slot_ = static_cast<int64_t>(transaction.waiting.size());
        transaction.waiting.push_back({});
    }
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open() {
    if (path_.empty()) {
        Fail("empty path");
        return false;
    }
    std::string pattern = FolderOf(path_) + "/." + NameOf(path_) + ".tmp-XXXXXX";
    descriptor_ = mkstemp(pattern.data());
    if (descriptor_ >= 0 && IsFaultyTarget(path_)) faultyWrites_ = true;
    if (descriptor_ < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    temporaryPath_ = pattern;
    fchmod(descriptor_, ModeFor(path_));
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
        const ssize_t copied = ::copy_file_range(descriptor, &offset, descriptor_, nullptr, size - static_cast<size_t>(offset), 0);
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
        ssize_t written = faultyWrites_ ? (errno = ENOSPC, -1) : WriteSome(descriptor_, data, left);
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
    if (::close(descriptor) != 0) {
        Fail(std::strerror(errno));
        return false;
    }
    Transaction& transaction = OpenTransaction();
    {
        std::lock_guard<std::mutex> guard(transaction.lock);
        if (transaction.open) {
            if (slot_ < 0 || static_cast<size_t>(slot_) >= transaction.waiting.size()) {
                slot_ = static_cast<int64_t>(transaction.waiting.size());
                transaction.waiting.push_back({});
            }
            transaction.waiting[static_cast<size_t>(slot_)] = {std::move(temporaryPath_), path_, true};
            temporaryPath_.clear();
            return true;
        }
    }
    std::vector<std::string> replaced;
    if (!PutInPlace(temporaryPath_, path_, replaced)) {
        Fail(std::strerror(errno));
        return false;
    }
    // One file, outside a transaction (and maybe on a worker): removed here.
    for (const std::string& earlier : replaced) ::unlink(earlier.c_str());
    temporaryPath_.clear();
    return true;
}

void AtomicFile::Fail(const std::string& reason) {
    if (failed_) return;
    failed_ = true;
    OpenTransaction().failed = true;
    Log("Cannot write file: " + path_ + ": " + reason, XSI::siErrorMsg);
    Discard();
}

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
