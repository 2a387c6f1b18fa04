/*
 * Draws the host's progress as a single line on standard error that is rewritten in place. The
 * constructor registers the object twice, as the host's listener and as the line in place; each
 * report then runs through Update, ProgressLine and Draw, while PutLines calls Suspend and Resume
 * around what it prints. line_ (the text drawn) and finished_ (a bar drawn full) decide between
 * them what is cleared, kept or drawn again.
 */
#include "terminal_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "terminal_text.h"

namespace ostrake::cli {
namespace {

constexpr int kBarWidth = 30;
// Back to the line's start and erase it.
constexpr const char* kClearLine = "\r\033[K";

void Put(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool Cancelled(const XSI::host::ProgressState& state) {
    return state.cancelPressed || XSI::host::CancelPressedFromOutside();
}

}  // namespace

std::string ProgressLine(const XSI::host::ProgressState& state) {
    const int span = state.maximum - state.minimum;
    // A value outside the range is held to its ends; a maximum below the minimum counts as an
    // empty range, which keeps clamp's bounds in order.
    const int done = std::clamp(state.value - state.minimum, 0, std::max(span, 0));
    // The product is taken in long long so that it does not overflow int. With 5 of 20 done, 5 *
    // 30 / 20 gives 7 filled cells.
    const int filled = span > 0 ? static_cast<int>(static_cast<long long>(done) * kBarWidth / span) : 0;
    std::string line = state.caption.empty() ? std::string() : Printable(state.caption) + " ";
    line += "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kBarWidth - filled), '.');
    line += "] " + std::to_string(state.value) + "/" + std::to_string(state.maximum);
    if (!state.statusText.empty()) line += " " + Printable(state.statusText);
    return line;
}

TerminalProgress::TerminalProgress(Verbosity verbosity)
    : active_(verbosity != Verbosity::Quiet && isatty(STDERR_FILENO) == 1) {
    if (!active_) return;
    // The listener holds a bare pointer to this object, so the destructor has to withdraw it.
    XSI::host::SetProgressListener([this](const XSI::host::ProgressState& state) { Update(state); });
    SetLineInPlace(this);
}

TerminalProgress::~TerminalProgress() {
    if (!active_) return;
    XSI::host::SetProgressListener(nullptr);
    // Another line may have been registered since; that one is left in place.
    if (CurrentLineInPlace() == this) SetLineInPlace(nullptr);
    Clear();
}

void TerminalProgress::Update(const XSI::host::ProgressState& state) {
    if (!active_) return;
    XSI::host::ProgressState shown = state;
    if (!state.visible) {
        // Only a bar that was drawn ends drawn full.
        if (line_.empty() || finished_ || Cancelled(state)) return Clear();
        shown.value = std::max(state.value, state.maximum);
    }
    std::string line = ProgressLine(shown);
    if (frames_ > 0) {
        // Counts from the number that CountFrames stored: 3 showings before and 5 now make this
        // frame 2.
        line = "Frame " + std::to_string(state.timesShown - showsBeforeFrames_) + "/" + std::to_string(frames_) + " " + line;
    }
    Draw(std::move(line));
    // Set after drawing, so that a second report of the hidden bar clears the line.
    finished_ = !state.visible;
}

void TerminalProgress::ShowActivity(const std::string& text) {
    if (!active_) return;
    Draw(Printable(text));
    finished_ = false;
}

void TerminalProgress::Suspend() {
    if (!active_ || line_.empty()) return;
    if (finished_) return Clear();  // a finished bar gives way for good
    // line_ keeps its text here, because Resume draws from it.
    Put(kClearLine);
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
    finished_ = false;
}

void TerminalProgress::Draw(std::string line) {
    // Equal text is not written again, so code that erases the line for good must empty line_ too,
    // as Clear does.
    if (line == line_) return;
    line_ = std::move(line);
    Put(kClearLine + line_);
}

}  // namespace ostrake::cli
