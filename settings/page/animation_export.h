#pragma once

namespace ostrake {

// Exports one scene file per frame of the play range, from "In" to "Out" with both included,
// in steps of bframestep, then writes the queue file that lists them. With bframes set, only the
// frames of that list among them (settings/frames/frame_list.h), whose queue file is named after
// the first and last ("shot_1-3.lxq"); every frame file is the one a whole export writes. Each
// frame is all or nothing: a refused frame is left out, a frame that fails or is cancelled ends
// the export, and the queue lists the frames written. Without a "Play Control" property, or with
// "In" after "Out", it exports nothing and warns (the queue file of a whole export is then
// written empty); a list of frames that are not the play range's is refused, and nothing is
// written. Returns whether a frame was written.
bool ExportAnimation();

}  // namespace ostrake
