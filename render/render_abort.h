#pragma once
#include <chrono>
#include <mutex>

#include "render/auto_reset_event.h"

namespace ostrake {

// The abort of the renderer item's render in progress, asked from any thread. The flag is read
// and written only under the lock, which is held for nothing else; the event wakes a render that
// waits. One signal releases one wait.
class RenderAbort {
public:
    // At a render's start (and at the item's initialisation and termination): no abort asked.
    void Clear() {
        std::lock_guard lock(mutex_);
        requested_ = false;
        event_.Reset();
    }
    void Request() {
        std::lock_guard lock(mutex_);
        requested_ = true;
        event_.Signal();
    }
    bool Requested() {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    // Waits up to `timeout`; true when an abort ended the wait.
    bool WaitFor(std::chrono::milliseconds timeout) { return event_.WaitFor(timeout); }

private:
    std::mutex mutex_;
    bool requested_ = false;
    AutoResetEvent event_;
};

// The one abort of the renderer item, alive while the plug-in is loaded.
RenderAbort& ItemAbort();

}  // namespace ostrake
