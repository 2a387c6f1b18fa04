#pragma once
#include <string>
#include <string_view>

namespace ostrake {

// Writes one file through a temporary file in the same folder that is renamed over the
// target only when complete, so an earlier file survives a failed write. Bytes are written
// in large blocks. A failure is logged once, "Cannot write file: <path>: <reason>", at
// severity 2; later calls then do nothing.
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
    // Flushes, closes and renames over the target. True when the file now holds what was written.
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
};

// The whole file at once; true on success.
bool WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace ostrake
