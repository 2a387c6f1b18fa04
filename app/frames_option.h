#pragma once
#include <optional>
#include <string>

#include "command_line.h"
#include "scene_session.h"
#include "settings/frames/frame_list.h"

namespace ostrake::cli {

// The frames that the scene's animation export goes through, as the plug-in reads them: the
// play range of the host's "Play Control" (In to Out, both included; none without it) in steps
// of the setting bframestep (at least 1).
PlayFrames ScenePlayFrames(SceneSession& session);

// The frames that an animation export of the loaded scene writes, once its page is open with
// the command line's changes: every play frame, or those of the setting bframes (--frames).
// A list that is not one of the play range's frames is a usage error: nothing, after saying why
// and what the play range is ("ostrake: --frames 30: frame 30 is outside the play range 1-25").
std::optional<FrameSelection> ChosenAnimationFrames(SceneSession& session, const CommandLine& commandLine);

// What the queue file of those frames adds to the scene file's name: nothing for every frame,
// "_<first>-<last>" for some of them.
std::string QueueSuffix(const FrameSelection& frames);

}  // namespace ostrake::cli
