#pragma once
#include <string>

#include "command_line.h"
#include "document/progress_state.h"
#include "terminal_text.h"

// The host's progress bar, drawn as one line on standard error when that is a terminal.
namespace ostrake::cli {

class TerminalProgress final : public LineInPlace {
public:
    // Listens to the host's progress bar only when standard error is a terminal and the command
    // is not quiet; while it lives, it is the line in place that printed lines step around.
    explicit TerminalProgress(Verbosity verbosity);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Redraws the line for the bar's state. A bar hidden at the end of its work (not cancelled)
    // is drawn full, since the work is done even where the steps did not fill the range; that
    // line stays until anything else is printed.
    void Update(const XSI::host::ProgressState& state);
    // Draws one line of what the command is doing where no bar tells it ("Loading scene.json"),
    // until the next line or Clear.
    void ShowActivity(const std::string& text);
    // Clears the line for a message to be printed, and draws it again afterwards (a bar drawn
    // full at its end is not drawn again).
    void Suspend() override;
    void Resume() override;
    // From now on each showing of the bar is one of `total` frames: the line begins with
    // "Frame <n>/<total> ".
    void CountFrames(int total);
    void Clear();

private:
    void Draw(std::string line);

    bool active_ = false;
    std::string line_;  // what is drawn now; empty when nothing is
    bool finished_ = false;  // the line is a bar drawn full at its end
    int frames_ = 0;
    int showsBeforeFrames_ = 0;
};

// The bar's line: caption, a bar of the value's share of the range, "value/maximum".
std::string ProgressLine(const XSI::host::ProgressState& state);

}  // namespace ostrake::cli
