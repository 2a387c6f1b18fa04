/*
 * Keeps one RunState, built on first use; a reset assigns defaults in place, so references to it
 * stay valid.
 */
#include "plugin/state/run_state.h"

namespace ostrake {

RunState& State() {
    static RunState state;
    return state;
}

void ResetRunState() { State() = RunState(); }

}  // namespace ostrake
