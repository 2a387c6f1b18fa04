/*
 * Maps a whole file read-only so that its bytes can be read in place, and unmaps it with the
 * object.
 */
#include "mesh_files/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace XSI::host::mesh_file {

MappedFile::~MappedFile() {
    if (data_) munmap(data_, size_);
}

bool MappedFile::Open(const std::string& path, std::string& error) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = fstat(file, &status) == 0;
    // mmap refuses a length of zero, so an empty file succeeds without a mapping and Bytes() is
    // empty.
    if (ok && status.st_size > 0) {
        size_ = static_cast<size_t>(status.st_size);
        void* data = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file, 0);
        ok = data != MAP_FAILED;
        if (ok) {
            data_ = data;
            madvise(data_, size_, MADV_SEQUENTIAL);
        } else {
            size_ = 0;
            if (errno == ENOMEM) {
                // The throw skips the close() below.
                close(file);
                throw std::bad_alloc();
            }
        }
    }
    // The text is made before close(), which may change errno.
    if (!ok) error = std::string("cannot read the file: ") + std::strerror(errno);
    // The mapping outlives its descriptor.
    close(file);
    return ok;
}

}  // namespace XSI::host::mesh_file
