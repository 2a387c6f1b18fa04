#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "export/common/file_output.h"

namespace ostrake {

// Bytes of a section that is built before its place in the scene file comes, kept on disk until
// they are copied into the file in order, so that a section of any size costs no memory. The
// file is made beside the scene file when the first bytes come and loses its name as soon as it
// is open, so nothing of it outlasts the export. Where no such file can be made or written, the
// rest is kept in memory.
class SpillFile {
public:
    explicit SpillFile(const std::string& besidePath);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    void Write(std::string_view bytes);
    // Everything written, in order, into `file`.
    void CopyTo(AtomicFile& file);

private:
    std::string pattern_;
    bool opened_ = false;
    int descriptor_ = -1;
    size_t onDisk_ = 0;
    std::string inMemory_;
};

}  // namespace ostrake
