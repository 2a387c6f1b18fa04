#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "export/common/file_placement.h"
#include "export/common/file_system.h"

namespace ostrake {

class ExportInputs;
class FileTransaction;
class WorkerPool;

// Writes one file through a temporary file in the same folder that is renamed over the
// target only when complete, so an earlier file survives a failed write. Bytes are written
// in large blocks. A failure is logged once, "Cannot write file: <path>: <reason>", at
// severity 2; later calls then do nothing. A file given a transaction is one of its files: its
// rename waits for the transaction. One thread at a time may use a file (any thread, in turn).
// A path that is a symbolic link writes the file that the link names, in that file's folder;
// a path where something other than a regular file stands, or one of the inputs, is refused
// before anything is written.
class AtomicFile {
public:
    // One of the transaction's files, written through the transaction's file system.
    AtomicFile(std::string path, FileTransaction& transaction);
    // A file on its own, put in place as soon as it is complete; never over one of `inputs`.
    AtomicFile(std::string path, FileSystem& files, const ExportInputs* inputs = nullptr);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open();
    void Write(std::string_view bytes);
    // Appends the first `size` bytes of another open file, copied by the system where it can.
    void WriteFrom(int descriptor, size_t size);
    // Flushes, closes and renames over the target. True when the file now holds what was written,
    // or, in a transaction, when it is complete and waits for the transaction's rename.
    bool Commit();
    bool Failed() const { return failed_; }
    const std::string& Path() const { return path_; }
    // Gives the file up: logs the failure with the reason and removes the temporary file.
    void Fail(const std::string& reason);

private:
    bool Flush();
    bool WriteAll(std::string_view bytes);
    void Discard();

    std::string path_;
    FileSystem& files_;
    const ExportInputs* inputs_ = nullptr;
    FileTransaction* transaction_ = nullptr;
    size_t slot_ = 0;  // its place among the transaction's files
    std::string place_;  // the file the path stands for, links followed
    std::string temporaryPath_;
    std::string buffer_;
    int descriptor_ = -1;
    bool failed_ = false;
};

// The whole file at once, on its own, through the system's file system, never over one of
// `inputs`; true on success.
bool WriteFileAtomically(const std::string& path, std::string_view content, const ExportInputs* inputs = nullptr);

// The files of one export, all or nothing. Every file made for the transaction that completes
// waits under its temporary name; Commit renames them all over their targets, in the order the
// files were made (not the order in which workers completed them), once every file of the
// export was written and every target can take its file. A failure of any file, a target that
// cannot take one (anything but a regular file, or one of the export's inputs), or a
// transaction that ends without Commit (a cancel) removes every temporary file, so each file of
// an earlier export stays as it was; so does a rename that fails during the commit: every file
// put in place before it is taken back first (an earlier file that traded places trades back),
// and only then is anything removed. Files may complete on any thread.
class FileTransaction {
public:
    explicit FileTransaction(FileSystem& files, const ExportInputs* inputs = nullptr);
    ~FileTransaction();
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // True when every file is now in place. The files that the new ones replaced are removed on
    // `removers` where it has workers (idle by then), else here.
    bool Commit(WorkerPool* removers = nullptr);
    // Whether a file of the transaction failed so far.
    bool Failed() const { return failed_; }
    FileSystem& Files() { return files_; }
    const ExportInputs* Inputs() const { return inputs_; }
    // Why a file of the transaction could not be written at `path`, or empty (see TargetRefusal).
    std::string Refusal(const std::string& path);

private:
    friend class AtomicFile;
    struct Waiting {
        std::string temporaryPath, path, place;
        bool complete = false;
    };

    // A place for a new file, in the order the files are made.
    size_t Join();
    // Hands a complete file to the transaction; false when it was committed or ended already
    // (the file then goes in place on its own).
    bool Complete(size_t slot, std::string temporaryPath, const std::string& path, const std::string& place);
    void MarkFailed() { failed_ = true; }
    bool TargetsTakeTheirFiles();
    // Puts every complete file in place, or none: on a failure the ones placed are taken back.
    bool PlaceAll(std::vector<Placement>& placed);
    void TakeBackAll(const std::vector<Placement>& placed);
    void RemoveWaiting();

    FileSystem& files_;
    const ExportInputs* inputs_;
    std::mutex lock_;
    bool open_ = true;
    std::atomic<bool> failed_ = false;
    // Complete files wait under their temporary names; a file given up leaves its place empty.
    std::vector<Waiting> waiting_;
};

}  // namespace ostrake
