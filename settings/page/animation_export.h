#pragma once

namespace ostrake {

// Exports one scene file per frame of the play range, from "In" to "Out" with both included,
// in steps of bframestep, then writes the queue file that lists them. Each frame is all or
// nothing: a refused frame is left out, a frame that fails or is cancelled ends the export, and
// the queue lists the frames written. Without a "Play Control" property, or with "In" after
// "Out", it exports nothing, writes no queue file and warns. Returns whether a frame was written.
bool ExportAnimation();

}  // namespace ostrake
