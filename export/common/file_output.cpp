/*
 * Collects bytes in a buffer, writes them to a temporary file beside the target and puts that file
 * in place once it has closed without error. A file with a transaction takes a slot when it is
 * made and hands over its temporary name on Commit; the transaction later checks the targets,
 * places the files in slot order and takes them back if one fails. Whoever holds a temporary name
 * must remove that file, so clearing the name passes the duty on. A lock guards the transaction's
 * list, while its failed flag is atomic and set without the lock.
 */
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

// A new file gets the usual permissions (0666 less the umask); a replaced file keeps its own.
mode_t ModeFor(FileSystem& files, const std::string& path) {
    struct stat existing;
    if (files.Status(path, existing) == 0) return existing.st_mode & 07777;
    // The mask can be read only by setting one, so it is set to 0 and put straight back. With a
    // mask of 022 a new file gets 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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

FileTransaction::FileTransaction(FileSystem& files, const ExportInputs* inputs) : files_(files), inputs_(inputs) {}

FileTransaction::~FileTransaction() {
    std::lock_guard<std::mutex> guard(lock_);
    RemoveWaiting();
    open_ = false;
}

void FileTransaction::RemoveWaiting() {
    for (const Waiting& file : waiting_) {
        // An incomplete entry is skipped: its file was never handed over, or PlaceAll has already
        // put it in place.
        if (file.complete) files_.Remove(file.temporaryPath);
    }
    waiting_.clear();
}

size_t FileTransaction::Join() {
    std::lock_guard<std::mutex> guard(lock_);
    waiting_.push_back({});
    return waiting_.size() - 1;
}

bool FileTransaction::Complete(size_t slot, std::string temporaryPath, const std::string& path, const std::string& place) {
    std::lock_guard<std::mutex> guard(lock_);
    // After the end the list is empty and the slot no longer exists; false tells
    // AtomicFile::Commit to place the file itself.
    if (!open_) return false;
    waiting_[slot] = {std::move(temporaryPath), path, place, true};
    return true;
}

std::string FileTransaction::Refusal(const std::string& path) { return TargetRefusal(files_, FollowLinks(files_, path), inputs_); }

// Every target can take its file; else the first that cannot is logged and the transaction fails.
bool FileTransaction::TargetsTakeTheirFiles() {
    // Open checked each target too, but it may have changed since. Checking them all before the
    // first rename means that a refusal here leaves nothing to take back.
    for (const Waiting& file : waiting_) {
        if (!file.complete) continue;
        const std::string refusal = TargetRefusal(files_, file.place, inputs_);
        if (refusal.empty()) continue;
        Log("Cannot write file: " + file.path + ": " + refusal, XSI::siErrorMsg);
        failed_ = true;
        return false;
    }
    return true;
}

bool FileTransaction::PlaceAll(std::vector<Placement>& placed) {
    for (Waiting& file : waiting_) {
        if (!file.complete) continue;
        Placement done;
        if (!PutInPlace(files_, file.temporaryPath, file.place, done)) {
            Log("Cannot write file: " + file.path + ": " + std::strerror(errno), XSI::siErrorMsg);
            TakeBackAll(placed);
            return false;
        }
        // From here the entry's temporary name is no longer RemoveWaiting's to delete; the
        // placement record says what became of the files.
        file.complete = false;
        placed.push_back(std::move(done));
    }
    return true;
}

// In the reverse order of the placements; the new files are removed only once every earlier file
// is back. An earlier file that cannot be put back is kept under its temporary name, and said.
void FileTransaction::TakeBackAll(const std::vector<Placement>& placed) {
    std::vector<std::string> newFiles;
    // If two files share a target, the second replaced the first one's new file. Going backwards
    // brings that one back first and the earlier export's file last.
    for (auto done = placed.rbegin(); done != placed.rend(); ++done) {
        if (TakeBack(files_, *done)) {
            if (done->kind != Placement::Kind::MovedAside) newFiles.push_back(done->temporaryPath);
        } else if (done->kind == Placement::Kind::New) {
            files_.Remove(done->place);
        } else {
            Log("Cannot put back the earlier file " + done->place + ": " + std::strerror(errno) + "; it is kept as " +
                    ReplacedFile(*done),
                XSI::siErrorMsg);
        }
    }
    for (const std::string& path : newFiles) files_.Remove(path);
}

bool FileTransaction::Commit(WorkerPool* removers) {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Placement> placed;
    // The order matters: a failed file stops the commit before any target is looked at, and no
    // file is placed until every target has passed.
    const bool committed = !failed_ && TargetsTakeTheirFiles() && PlaceAll(placed);
    if (committed) {
        // The replaced files are needed for taking back until the last placement has succeeded, so
        // their removal starts only here.
        std::vector<std::string> replaced;
        for (const Placement& done : placed) {
            if (std::string earlier = ReplacedFile(done); !earlier.empty()) replaced.push_back(std::move(earlier));
        }
        RemoveReplaced(files_, replaced, removers);
    }
    // After a success no entry is complete and this just empties the list; after a failure it
    // removes the temporary files that were not placed.
    RemoveWaiting();
    open_ = false;
    return committed;
}

// The file's place among the transaction's files is the order in which the files were made,
// whichever thread completes them.
AtomicFile::AtomicFile(std::string path, FileTransaction& transaction)
    : path_(std::move(path)), files_(transaction.Files()), inputs_(transaction.Inputs()), transaction_(&transaction),
      slot_(transaction.Join()) {}

AtomicFile::AtomicFile(std::string path, FileSystem& files, const ExportInputs* inputs)
    : path_(std::move(path)), files_(files), inputs_(inputs) {}

// A file dropped without Commit logs nothing and does not fail the transaction; its slot stays
// incomplete and is passed over.
AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open() {
    if (path_.empty()) {
        Fail("empty path");
        return false;
    }
    place_ = FollowLinks(files_, path_);
    if (const std::string refusal = TargetRefusal(files_, place_, inputs_); !refusal.empty()) {
        Fail(refusal);
        return false;
    }
    std::string pattern = HiddenNameBeside(place_, ".tmp-XXXXXX");
    descriptor_ = files_.MakeTemporary(pattern, path_);
    if (descriptor_ < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    // The name is stored only once the file exists, so that a failure before this leaves Discard
    // nothing to remove.
    temporaryPath_ = pattern;
    files_.SetMode(descriptor_, ModeFor(files_, place_));
    buffer_.reserve(kBlockSize);
    return true;
}

void AtomicFile::Write(std::string_view bytes) {
    if (failed_ || descriptor_ < 0) return;
    // With 1,000,000 bytes waiting, a piece of 100,000 would pass the limit of 1,048,576: the
    // waiting bytes are written first and the piece then starts the emptied buffer.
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
        // The call itself moves `offset` on, so the loop adds nothing. If copying stops partway,
        // the loop below goes on from the same offset; a result of 0 also leads there, where a
        // read settles whether the source is short.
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
        // A write may take fewer bytes than it was given, so the loop goes on with the rest.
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
    // Cleared before the close, whatever its result, so that Discard cannot close the same number
    // again when another file may already have it.
    descriptor_ = -1;
    if (files_.Close(descriptor) != 0) {
        Fail(std::strerror(errno));
        return false;
    }
    if (transaction_ && transaction_->Complete(slot_, temporaryPath_, path_, place_)) {
        // The transaction now answers for the temporary file; with the name still set, the
        // destructor would delete it before the rename.
        temporaryPath_.clear();
        return true;
    }
    Placement done;
    if (!PutInPlace(files_, temporaryPath_, place_, done)) {
        Fail(std::strerror(errno));
        return false;
    }
    // One file, outside a transaction (and maybe on a worker): the earlier one is removed here.
    if (const std::string earlier = ReplacedFile(done); !earlier.empty()) files_.Remove(earlier);
    temporaryPath_.clear();
    return true;
}

void AtomicFile::Fail(const std::string& reason) {
    // Only the first reason is logged, and the whole transaction is marked before the temporary
    // file goes.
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

bool WriteFileAtomically(const std::string& path, std::string_view content, const ExportInputs* inputs) {
    // Declared before the file, which refers to it until its destructor has run.
    FileSystem system;
    AtomicFile file(path, system, inputs);
    if (!file.Open()) return false;
    file.Write(content);
    // A failed write needs no check of its own, since Commit returns false for a failed file.
    return file.Commit();
}

}  // namespace ostrake
