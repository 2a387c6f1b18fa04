#pragma once
#include "../standin.h"
#include <functional>
#include <string>

// The state behind the host's progress bar, and what a test or the command line does with it.
namespace XSI::host {

struct ProgressState {
    int value = 0;
    int minimum = 0;
    int maximum = 100;
    int step = 1;
    bool visible = false;
    bool cancelEnabled = false;
    std::string caption;
    std::string statusText;
    // The cancel button: pressed by hand, or after a number of increments since the bar was shown.
    bool cancelPressed = false;
    int cancelAfterIncrements = -1;
    int incrementsWhileVisible = 0;
    int timesShown = 0;
};

ProgressState& Progress();
// Resets the bar to its initial state (cancel hooks included).
void ResetProgress();
// Presses the cancel button once the bar has been incremented that many times after being shown.
void PressCancelAfter(int increments);
// The cancel button pressed from outside the host's thread: from a signal handler (it only sets
// a lock-free flag) or another thread. Every bar that allows cancelling reports the press from
// then on, a bar shown later too, until ResetProgress.
void PressCancelFromOutside() noexcept;
bool CancelPressedFromOutside() noexcept;
// Called whenever the bar changes (the command line draws it).
void SetProgressListener(std::function<void(const ProgressState&)> listener);
void NotifyProgress();

}  // namespace XSI::host
