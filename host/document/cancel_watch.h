#pragma once
#include "../standin.h"
// The host's long computations (triangulation, node normals, subdivision) stop when the command
// is cancelled from outside (Ctrl-C, SIGTERM): they count their work and look at the cancel
// every so many units, so that a cancel takes effect within a fraction of a second.
#include <cstddef>

#include "document/progress_state.h"

namespace XSI::host {

class CancelWatch {
public:
    // Counts `units` of work; true once the cancel has been pressed from outside (looked at once
    // every 16384 units, and at every call from then on).
    bool Cancelled(size_t units = 1) {
        if (cancelled_) return true;
        done_ += units;
        if (done_ < kPeriod) return false;
        done_ = 0;
        cancelled_ = CancelPressedFromOutside();
        return cancelled_;
    }
    // Looks at the cancel now.
    bool CancelledNow() {
        done_ = kPeriod;
        return Cancelled(0);
    }

private:
    static constexpr size_t kPeriod = size_t(1) << 14;
    size_t done_ = 0;
    bool cancelled_ = false;
};

}  // namespace XSI::host
