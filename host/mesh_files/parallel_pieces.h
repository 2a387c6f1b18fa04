#pragma once
#include "../standin.h"
// Work on the items of a large array shared among the machine's cores.
#include <cstddef>
#include <functional>

namespace XSI::host::mesh_file {

// Calls `work(begin, end)` for pieces that cover [0, count), on up to eight threads (fewer when
// the machine has fewer cores or OSTRAKE_THREADS asks for fewer) when there are at least
// `leastShared` items for each (else on the calling thread), and returns when all are done. The
// first exception a piece throws is thrown again here once the others have ended.
void ForEachPiece(size_t count, const std::function<void(size_t begin, size_t end)>& work,
                  size_t leastShared = size_t(1) << 16);

}  // namespace XSI::host::mesh_file
