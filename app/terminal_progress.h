#pragma once
#include <string>

#include "document/progress_state.h"

// The host's progress bar, drawn as one line on standard error when that is a terminal.
namespace ostrake::cli {

class TerminalProgress {
public:
    // Listens to the host's progress bar only when standard error is a terminal.
    TerminalProgress();
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Redraws the line for the bar's state; a hidden bar clears it.
    void Update(const XSI::host::ProgressState& state);
    // Clears the line for a message to be printed, and draws it again afterwards.
    void Suspend();
    void Resume();
    // From now on each showing of the bar is one of `total` frames: the line begins with
    // "Frame <n>/<total> ".
    void CountFrames(int total);

private:
    void Clear();

    bool active_ = false;
    std::string line_;  // what is drawn now; empty when nothing is
    int frames_ = 0;
    int showsBeforeFrames_ = 0;
};

// The bar's line: caption, a bar of the value's share of the range, "value/maximum".
std::string ProgressLine(const XSI::host::ProgressState& state);

}  // namespace ostrake::cli
