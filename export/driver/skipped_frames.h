#pragma once
#include <cstdint>

#include "export/driver/export_driver.h"

namespace ostrake {

// Before a frame of an animation export that comes after frames of the play range that the
// export skipped: `frames` is made to hold each mesh's side file as a whole export of the
// animation holds it at that point, so that the frame's file names what the whole export's
// names. The frames skipped are `nearest`, `nearest` - `step`, ... down to `earliest`: the one
// after the last frame the export went through, or the play range's first. The meshes are read
// at those frames as the export reads them, nearest first, as long as their side files stay the
// same; nothing is written or logged.
struct SkippedFrames {
    int64_t nearest = 0, earliest = 0, step = 1;
};
void RecallSkippedFrames(FrameSeries& frames, const SkippedFrames& skipped);

}  // namespace ostrake
