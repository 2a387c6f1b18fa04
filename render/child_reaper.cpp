#include "render/child_reaper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrake {
namespace {

// Without a process descriptor (an older kernel) the children are looked at this often.
constexpr int kPollMilliseconds = 100;

// A descriptor that turns readable when the process ends, or -1.
int OpenProcessDescriptor(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

class ChildReaper {
public:
    ~ChildReaper() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        Wake();
        if (thread_.joinable()) thread_.join();
        if (wake_ >= 0) ::close(wake_);
        // A child still running when the plug-in ends is the host's to collect.
        for (const Child& child : children_) {
            if (!Collect(child) && child.descriptor >= 0) ::close(child.descriptor);
        }
    }

    void Watch(pid_t pid) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (!thread_.joinable()) {
            wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            thread_ = std::thread([this] { Run(); });
        }
        children_.push_back({pid, OpenProcessDescriptor(pid)});
        Wake();
    }

private:
    struct Child {
        pid_t pid;
        int descriptor;  // its process descriptor, or -1
    };

    void Wake() {
        if (wake_ < 0) return;
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof one);
    }

    // Waits until a child ends (or a new one is watched), then collects every child that ended.
    void Run() {
        for (;;) {
            std::vector<pollfd> watched{{wake_, POLLIN, 0}};
            int timeout = wake_ < 0 ? kPollMilliseconds : -1;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                for (const Child& child : children_) {
                    if (child.descriptor >= 0) watched.push_back({child.descriptor, POLLIN, 0});
                    else timeout = kPollMilliseconds;
                }
            }
            ::poll(watched.data(), watched.size(), timeout);
            if (wake_ >= 0) {
                uint64_t count;
                [[maybe_unused]] ssize_t read = ::read(wake_, &count, sizeof count);
            }

            std::lock_guard lock(mutex_);
            std::erase_if(children_, [](const Child& child) { return Collect(child); });
        }
    }

    // Collects the child if it has ended; true when it is gone.
    static bool Collect(const Child& child) {
        const pid_t result = ::waitpid(child.pid, nullptr, WNOHANG);
        if (result == 0 || (result < 0 && errno == EINTR)) return false;
        if (child.descriptor >= 0) ::close(child.descriptor);
        return true;
    }

    std::mutex mutex_;
    std::vector<Child> children_;
    std::thread thread_;
    int wake_ = -1;
    bool stopping_ = false;
};

ChildReaper& Reaper() {
    static ChildReaper reaper;
    return reaper;
}

}  // namespace

void ReapWhenFinished(pid_t child) { Reaper().Watch(child); }

}  // namespace ostrake
