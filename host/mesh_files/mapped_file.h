#pragma once
#include "../standin.h"
// A file's bytes mapped into memory, read-only, for as long as the object lives.
#include <cstddef>
#include <string>
#include <string_view>

namespace XSI::host::mesh_file {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps a regular file. False, with `error` ("cannot open the file: reason"), when it cannot.
    bool Open(const std::string& path, std::string& error);
    std::string_view Bytes() const { return std::string_view(static_cast<const char*>(data_), size_); }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace XSI::host::mesh_file
