#pragma once
#include "../standin.h"
// Room for the large arrays of a mesh (hundreds of megabytes for a mesh of millions of polygons):
// asked of the system in huge pages where it has them, so that filling them costs a few page
// faults and not one per 4 KiB.
#include <sys/mman.h>

#include <cstdint>
#include <vector>

namespace XSI::host::mesh_file {

void AdviseHugePages(void* data, size_t bytes);

// v.resize(count), the new room in huge pages when it is large.
template <typename T>
void ResizeLarge(std::vector<T>& v, size_t count) {
    if (count > v.capacity()) {
        v.reserve(count);
        AdviseHugePages(v.data(), v.capacity() * sizeof(T));
    }
    v.resize(count);
}

// v.reserve(count), likewise.
template <typename T>
void ReserveLarge(std::vector<T>& v, size_t count) {
    if (count > v.capacity()) {
        v.reserve(count);
        AdviseHugePages(v.data(), v.capacity() * sizeof(T));
    }
}

}  // namespace XSI::host::mesh_file
