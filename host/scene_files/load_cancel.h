#pragma once
#include "../standin.h"
// Loading stops when the command is cancelled (Ctrl-C, SIGTERM): the readers look at the cancel
// state every so many values or bytes, so that a cancel takes effect within a fraction of a second.
#include <cstddef>

namespace XSI::host::scene_file {

// Thrown by a reader that finds the load cancelled; the loader reports it and keeps nothing.
struct LoadCancelled {};

// Throws LoadCancelled when the cancel has been pressed from outside the host's thread (the
// command's signal handler).
void ThrowIfCancelled();

// Counts work and looks at the cancel state once every `period` units.
class CancelCheck {
public:
    explicit CancelCheck(size_t period = size_t(1) << 14) : period_(period) {}
    void Step(size_t units = 1) {
        done_ += units;
        if (done_ >= period_) {
            done_ = 0;
            ThrowIfCancelled();
        }
    }

private:
    size_t period_;
    size_t done_ = 0;
};

}  // namespace XSI::host::scene_file
