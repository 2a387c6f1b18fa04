/*
 * Keeps one progress state for the whole process, which ProgressBar objects read and write without
 * holding values of their own. Changes to the value, maximum, visibility, caption and status text
 * notify a listener; changes to the minimum, step and cancel setting do not. The host functions at
 * the end reset the state, register the listener and simulate or pass on a cancel.
 */
#include "xsi_uitoolkit.h"

#include "document/progress_state.h"

#include <atomic>

namespace XSI {
using host::Progress;
using host::NotifyProgress;

CStatus ProgressBar::PutValue(int value) { Progress().value = value; NotifyProgress(); return CStatus::OK; }
int ProgressBar::GetValue() const { return Progress().value; }
CStatus ProgressBar::PutMinimum(int value) { Progress().minimum = value; return CStatus::OK; }
int ProgressBar::GetMinimum() const { return Progress().minimum; }
CStatus ProgressBar::PutMaximum(int value) { Progress().maximum = value; NotifyProgress(); return CStatus::OK; }
int ProgressBar::GetMaximum() const { return Progress().maximum; }
CStatus ProgressBar::PutStep(int value) { Progress().step = value; return CStatus::OK; }
int ProgressBar::GetStep() const { return Progress().step; }

CStatus ProgressBar::PutVisible(bool visible) {
    host::ProgressState& state = Progress();
    // Only the change from hidden to shown restarts the count and raises timesShown; showing a
    // visible bar again does neither.
    if (visible && !state.visible) {
        state.incrementsWhileVisible = 0;
        ++state.timesShown;
    }
    // Hiding forgets a press stored in the state, but the flag set from outside lasts until
    // ResetProgress.
    if (!visible) state.cancelPressed = false;
    state.visible = visible;
    NotifyProgress();
    return CStatus::OK;
}

bool ProgressBar::GetVisible() const { return Progress().visible; }
CStatus ProgressBar::PutCaption(const CString& caption) { Progress().caption = caption.Str(); NotifyProgress(); return CStatus::OK; }
CString ProgressBar::GetCaption() const { return CString(Progress().caption); }
CStatus ProgressBar::PutStatusText(const CString& text) { Progress().statusText = text.Str(); NotifyProgress(); return CStatus::OK; }
CStatus ProgressBar::PutCancelEnabled(bool enabled) { Progress().cancelEnabled = enabled; return CStatus::OK; }
bool ProgressBar::GetCancelEnabled() const { return Progress().cancelEnabled; }

bool ProgressBar::IsCancelPressed() const {
    const host::ProgressState& state = Progress();
    if (!state.visible || !state.cancelEnabled) return false;
    if (state.cancelPressed || host::CancelPressedFromOutside()) return true;
    // A negative limit turns this off. With 3, cancel is reported after three Increment calls on a
    // visible bar, whatever their amounts; with 0, as soon as it is shown.
    return state.cancelAfterIncrements >= 0 && state.incrementsWhileVisible >= state.cancelAfterIncrements;
}

int ProgressBar::Increment(int amount) {
    host::ProgressState& state = Progress();
    // Zero means one step, so with a step of 5 Increment(0) adds 5. The result is not held to the
    // maximum.
    state.value += amount != 0 ? amount : state.step;
    if (state.visible) ++state.incrementsWhileVisible;
    NotifyProgress();
    return state.value;
}

}  // namespace XSI

namespace XSI::host {
namespace {
// Lock-free, so that a signal handler may set it.
constinit std::atomic<bool> cancelFromOutside{false};
// An atomic that used a lock could deadlock in a signal handler, so a platform without a lock-free
// one must fail to build.
static_assert(std::atomic<bool>::is_always_lock_free);

std::function<void(const ProgressState&)>& Listener() {
    static std::function<void(const ProgressState&)> listener;
    return listener;
}
}  // namespace

ProgressState& Progress() {
    static ProgressState state;
    return state;
}

void ResetProgress() {
    // The listener is stored apart from the state and stays registered after a reset.
    Progress() = ProgressState();
    cancelFromOutside.store(false);
}
void PressCancelFromOutside() noexcept { cancelFromOutside.store(true); }
bool CancelPressedFromOutside() noexcept { return cancelFromOutside.load(); }
void PressCancelAfter(int increments) { Progress().cancelAfterIncrements = increments; }
void SetProgressListener(std::function<void(const ProgressState&)> listener) { Listener() = std::move(listener); }
void NotifyProgress() {
    // The listener runs inside the call that made the change, so one that calls a notifying setter
    // comes back here.
    if (Listener()) Listener()(Progress());
}

}  // namespace XSI::host
