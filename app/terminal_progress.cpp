#include "terminal_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace ostrake::cli {
namespace {

constexpr int kBarWidth = 30;
// Back to the line's start and erase it.
constexpr const char* kClearLine = "\r\033[K";

void Put(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string ProgressLine(const XSI::host::ProgressState& state) {
    const int span = state.maximum - state.minimum;
    const int done = std::clamp(state.value - state.minimum, 0, std::max(span, 0));
    const int filled = span > 0 ? static_cast<int>(static_cast<long long>(done) * kBarWidth / span) : 0;
    std::string line = state.caption.empty() ? std::string() : state.caption + " ";
    line += "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kBarWidth - filled), '.');
    line += "] " + std::to_string(state.value) + "/" + std::to_string(state.maximum);
    if (!state.statusText.empty()) line += " " + state.statusText;
    return line;
}

TerminalProgress::TerminalProgress() : active_(isatty(STDERR_FILENO) == 1) {
    if (active_) XSI::host::SetProgressListener([this](const XSI::host::ProgressState& state) { Update(state); });
}

TerminalProgress::~TerminalProgress() {
    if (!active_) return;
    XSI::host::SetProgressListener(nullptr);
    Clear();
}

void TerminalProgress::Update(const XSI::host::ProgressState& state) {
    if (!active_) return;
    if (!state.visible) {
        Clear();
        return;
    }
    std::string line = ProgressLine(state);
    if (frames_ > 0) {
        line = "Frame " + std::to_string(state.timesShown - showsBeforeFrames_) + "/" + std::to_string(frames_) + " " + line;
    }
    if (line == line_) return;
    line_ = std::move(line);
    Put(kClearLine + line_);
}

void TerminalProgress::Suspend() {
    if (active_ && !line_.empty()) Put(kClearLine);
}

void TerminalProgress::Resume() {
    if (active_ && !line_.empty()) Put("\r" + line_);
}

void TerminalProgress::CountFrames(int total) {
    frames_ = total;
    showsBeforeFrames_ = XSI::host::Progress().timesShown;
}

void TerminalProgress::Clear() {
    if (line_.empty()) return;
    Put(kClearLine);
    line_.clear();
}

}  // namespace ostrake::cli
