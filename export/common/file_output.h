#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrake {

// The longest file name that the file systems take, in bytes; and what a file's temporary name
// adds to its name ("." before, ".tmp-XXXXXX" after).
constexpr size_t kMaxFileNameBytes = 255;
constexpr size_t kTemporaryNameExtra = 12;

// Writes one file through a temporary file in the same folder that is renamed over the
// target only when complete, so an earlier file survives a failed write. Bytes are written
// in large blocks. A failure is logged once, "Cannot write file: <path>: <reason>", at
// severity 2; later calls then do nothing. While a FileTransaction is open, the rename waits
// for the transaction. One thread at a time may use a file (any thread, in turn).
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open();
    void Write(std::string_view bytes);
    // Appends the first `size` bytes of another open file, copied by the system where it can.
    void WriteFrom(int descriptor, size_t size);
    // Flushes, closes and renames over the target. True when the file now holds what was written,
    // or, inside a transaction, when it is complete and waits for the transaction's rename.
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
    std::string temporaryPath_;
    std::string buffer_;
    int descriptor_ = -1;
    bool failed_ = false;
    bool faultyWrites_ = false;
    int64_t slot_ = -1;  // its place among the open transaction's files
};

// The whole file at once; true on success.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// The files of one export, all or nothing. While a transaction is open, every AtomicFile that
// completes waits under its temporary name; Commit renames them all over their targets, in the
// order the files were made (not the order in which workers completed them), once every file
// of the export was written and every target can take its file. A failure of any file, a target that cannot take one (a folder), or a
// transaction that ends without Commit (a cancel) removes every temporary file, so each file
// of an earlier export stays as it was. One transaction at a time; files may complete on any
// thread.
class FileTransaction {
public:
    FileTransaction();
    ~FileTransaction();
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // True when every file is now in place.
    bool Commit();
    // Whether a file of the transaction failed so far.
    bool Failed() const;
};

// A full disk, for tests: after `bytes` more bytes have been written, every write of every file
// fails with "No space left on device". A negative count ends it.
void FailWritesAfter(int64_t bytes);
// A write fault for one target, for tests: every write of a file made for `path` fails with
// "No space left on device", whichever thread writes it. An empty path ends it.
void FailWritesTo(const std::string& path);

}  // namespace ostrake
