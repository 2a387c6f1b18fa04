#pragma once
#include "../standin.h"
// Work on the items of a large array shared among the machine's cores.
#include <cstddef>
#include <functional>
#include <vector>

namespace XSI::host::mesh_file {

// Calls `work(begin, end)` for pieces that cover [0, count), on up to eight threads (fewer when
// the machine has fewer cores or OSTRAKE_THREADS asks for fewer) when there are at least
// `leastShared` items for each (else on the calling thread), and returns when all are done. The
// first exception a piece throws is thrown again here once the others have ended.
void ForEachPiece(size_t count, const std::function<void(size_t begin, size_t end)>& work,
                  size_t leastShared = size_t(1) << 16);

// Faults in the pages of [data, data + bytes) on every core, where the system can (Linux 5.14
// on): a fresh array of hundreds of megabytes otherwise takes all its page faults on the one
// thread that fills it first.
void PrefaultPages(void* data, size_t bytes);

// v.reserve(count) with the new room's pages faulted in.
template <typename T>
void ReservePrefaulted(std::vector<T>& v, size_t count) {
    if (count <= v.capacity()) return;
    v.reserve(count);
    PrefaultPages(v.data(), v.capacity() * sizeof(T));
}

// An array of `count` zeros, its pages faulted in on every core.
template <typename T>
std::vector<T> ZeroedArray(size_t count) {
    std::vector<T> values;
    ReservePrefaulted(values, count);
    values.resize(count);
    return values;
}

}  // namespace XSI::host::mesh_file
