#include "render/renderer_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace ostrake {
namespace {

// How long a renderer asked to stop may take to write its last words before it is killed.
constexpr auto kStopGrace = std::chrono::seconds(3);
constexpr auto kStopLook = std::chrono::milliseconds(10);

// Collects the child if it has ended: its wait status, else nothing.
std::optional<int> Collect(pid_t pid, bool wait) {
    for (;;) {
        int status = 0;
        const pid_t result = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (result == pid) return status;
        if (result < 0 && errno == EINTR) continue;
        // Not ended yet; or already collected elsewhere, which ends the watch as well.
        if (result == 0) return std::nullopt;
        return 0;
    }
}

}  // namespace

bool RendererProcess::Start(const RendererCommand& command, const std::string& outputFile) {
    const WatchedStart watched{outputFile};
    pid_ = StartRenderer(command, &watched);
    return pid_ > 0;
}

std::optional<int> RendererProcess::Ended() {
    if (pid_ <= 0) return std::nullopt;
    std::optional<int> status = Collect(pid_, false);
    if (status) pid_ = -1;
    return status;
}

void RendererProcess::Stop() {
    if (pid_ <= 0) return;
    // The renderer leads its own process group: the signal reaches what it started too.
    ::kill(-pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Collect(pid_, false)) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(kStopLook);
    }
    ::kill(-pid_, SIGKILL);
    Collect(pid_, true);
    pid_ = -1;
}

std::string EndOfRenderer(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        const char* name = ::strsignal(signal);
        return "signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : std::string());
    }
    return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
}

}  // namespace ostrake
