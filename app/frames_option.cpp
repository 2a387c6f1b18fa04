/*
 * Settles which frames an animation export covers and how its queue file is named after them. The
 * list is read back from the setting bframes, not from the command line, so the command line's
 * changes must be applied before ChosenAnimationFrames is called.
 */
#include "frames_option.h"

#include <algorithm>

#include "terminal_text.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"
#include "xsi_time.h"

namespace ostrake::cli {

PlayFrames ScenePlayFrames(SceneSession& session) {
    const XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    if (!playControl.IsValid()) return {};
    const int first = static_cast<int>(playControl.GetParameterValue("In", XSI::kCurrentTimeMarker));
    const int last = static_cast<int>(playControl.GetParameterValue("Out", XSI::kCurrentTimeMarker));
    const int step = std::max(1, static_cast<int>(session.Property().GetParameterValue("bframestep")));
    return {first, last, step};
}

std::optional<FrameSelection> ChosenAnimationFrames(SceneSession& session, const CommandLine& commandLine) {
    const PlayFrames play = ScenePlayFrames(session);
    const std::string framesText = session.Setting("bframes");
    // An empty list given with --frames is not the same as no list: it goes on to SelectFrames,
    // and a refusal shows it as "".
    if (framesText.empty() && !commandLine.frames) return FrameSelection(play);
    std::string error;
    std::optional<FrameSelection> frames = SelectFrames(framesText, play, error);
    if (!frames) {
        const std::string shown = framesText.empty() ? "\"\"" : framesText;
        const std::string option = commandLine.frames ? "--frames " + shown : "bframes=" + shown;
        PrintCommandMessage(option + ": " + error);
    }
    return frames;
}

std::string QueueSuffix(const FrameSelection& frames) {
    // First() is tested here because it is dereferenced below. Partial selections with the same
    // ends share a suffix.
    if (frames.Whole() || !frames.First()) return "";
    return RangeQueueSuffix(*frames.First(), *frames.Last());
}

}  // namespace ostrake::cli
