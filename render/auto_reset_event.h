#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ostrake {

// An event that one signal releases for one wait: a wait that sees it signalled clears it.
class AutoResetEvent {
public:
    void Signal() {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        condition_.notify_one();
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }
    // True when the event was signalled within the time (and is now cleared), false on time-out.
    bool WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!condition_.wait_for(lock, timeout, [this] { return signalled_; })) return false;
        signalled_ = false;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool signalled_ = false;
};

}  // namespace ostrake
