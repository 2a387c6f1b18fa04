/*
 * Turns an outside cancel into a LoadCancelled exception, either at once or through a per-thread
 * count of work.
 */
#include "scene_files/load_cancel.h"

#include "document/progress_state.h"

namespace XSI::host::scene_file {

void ThrowIfCancelled() {
    if (CancelPressedFromOutside()) throw LoadCancelled{};
}

void CountWork(size_t units) {
    constexpr size_t kPeriod = size_t(1) << 14;
    thread_local size_t done = 0;
    done += units;
    if (done >= kPeriod) {
        // Reset before the throw, so the next load on this thread counts from zero.
        done = 0;
        ThrowIfCancelled();
    }
}

}  // namespace XSI::host::scene_file
