/*
 * Advises the kernel to back a large buffer's whole 2 MiB blocks with huge pages, where the
 * platform defines that advice.
 */
#include "mesh_files/large_arrays.h"

namespace XSI::host::mesh_file {

void AdviseHugePages(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    if (bytes < 2 * kHugePage) return;
    // Start rounds up and end rounds down, keeping neighbouring memory out: 5 MiB at address 1 MiB
    // gives 2 to 6 MiB.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace XSI::host::mesh_file
