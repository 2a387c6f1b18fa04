#pragma once

namespace ostrake {

// Exports one scene file per frame of the play range, from "In" to "Out" with both included,
// in steps of bframestep, then writes the queue file that lists them. Without a "Play Control"
// property, or with "In" after "Out", it exports nothing, writes no queue file, warns and
// returns false.
bool ExportAnimation();

}  // namespace ostrake
