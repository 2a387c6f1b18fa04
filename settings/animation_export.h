#pragma once

namespace ostrake {

// Exports one scene file per frame of the play range, from "In" up to (not including) "Out"
// in steps of bframestep, then writes the queue file that lists them.
void ExportAnimation();

}  // namespace ostrake
