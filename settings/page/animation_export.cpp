#include "settings/page/animation_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "export/common/export_inputs.h"
#include "export/common/file_output.h"
#include "export/common/file_system.h"
#include "export/common/scene_paths.h"
#include "export/driver/export_driver.h"
#include "export/driver/skipped_frames.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "settings/frames/frame_list.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake {
namespace {

constexpr const char* kEnDash = "\u2013";
// How many frame files the failure message looks for, at most, to tell whether an earlier
// export left its frames.
constexpr int64_t kFramesLookedFor = 10000;

// The frame step as the loop uses it: never below 1, so the loop always ends.
int64_t FrameStep() { return std::max(Settings().bframestep, 1); }

// Says when the loop steps by 1 in place of a step below 1, as it takes its first step.
void SayFrameStep() {
    const int step = Settings().bframestep;
    if (step < 1) {
        Log("Frame step " + std::to_string(step) + " is below 1; the animation export steps by 1", XSI::siWarningMsg);
    }
}

// The queue file beside fileExport ("<fileExport without extension><suffix>.lxq"), listing the
// frames written; empty when none was, so that the queue of an earlier export never lists
// frames that this one did not write. Without an output file name there is no folder to put it
// in. It never replaces a file that the scene was read from.
void WriteQueueFile(const std::string& suffix) {
    RunState& state = State();
    const std::string fileExport = Settings().fileExport.Str();
    if (fileExport.empty()) return;
    state.queueFilePath = PathWithoutExtension(fileExport) + suffix + ".lxq";
    FileSystem files;
    ExportInputs inputs(files);
    inputs.AddActiveScene();
    WriteFileAtomically(state.queueFilePath, state.queueText, &inputs);
}

// The play range's frames (In to Out by the frame step), or nothing (with a warning) when there
// is no range to export.
std::optional<PlayFrames> PlayRange() {
    XSI::Application app;
    XSI::Property playControl(app.GetActiveProject().GetProperties().GetItem("Play Control"));
    if (!playControl.IsValid()) {
        Log("No \"Play Control\" property: nothing to export", XSI::siWarningMsg);
        return std::nullopt;
    }
    const int firstFrame = static_cast<int>(playControl.GetParameterValue("In", XSI::kCurrentTimeMarker));
    const int endFrame = static_cast<int>(playControl.GetParameterValue("Out", XSI::kCurrentTimeMarker));
    if (firstFrame > endFrame) {
        Log("Play range In > Out: nothing to export", XSI::siWarningMsg);
        return std::nullopt;
    }
    return PlayFrames{firstFrame, endFrame, FrameStep()};
}

// The frames of bframes among the play range's, or nothing when the list is not one of them.
std::optional<FrameSelection> ChosenFrames(const std::string& framesText, const PlayFrames& play) {
    std::string error;
    std::optional<FrameSelection> selection = SelectFrames(framesText, play, error);
    if (!selection) Log("Frames " + framesText + ": " + error + "; nothing is exported", XSI::siFatalMsg);
    return selection;
}

// The frames of one animation export, as they went.
struct FramesDone {
    std::optional<int64_t> firstWritten, lastWritten;
    std::optional<int64_t> failed;  // the frame that failed, which ended the export
};

// "frames 1–4", "frame 7".
std::string FrameRange(int64_t first, int64_t last) {
    if (first == last) return "frame " + std::to_string(first);
    return "frames " + std::to_string(first) + kEnDash + std::to_string(last);
}

// Whether a file of the frames from `first` on stands in its place (an earlier export's).
bool AnyFrameFileExists(const std::string& fileExport, const FrameSelection& frames, int64_t first) {
    FileSystem files;
    int64_t looked = 0;
    for (std::optional<int64_t> frame = first; frame && looked < kFramesLookedFor; frame = frames.After(*frame), ++looked) {
        struct stat status;
        if (files.Status(FrameScenePath(fileExport, static_cast<double>(*frame)), status) == 0 && S_ISREG(status.st_mode)) {
            return true;
        }
    }
    return false;
}

// "Export failed at frame 5: frames 1–4 written; frames 5–20 are left from the earlier export".
std::string FailureMessage(const FramesDone& done, const FrameSelection& frames) {
    const int64_t failed = *done.failed;
    const int64_t last = *frames.Last();
    std::string message = "Export failed at frame " + std::to_string(failed) + ": ";
    message += done.firstWritten ? FrameRange(*done.firstWritten, *done.lastWritten) + " written" : "no frame written";
    const bool one = failed == last;
    message += "; " + FrameRange(failed, last);
    if (AnyFrameFileExists(Settings().fileExport.Str(), frames, failed)) {
        message += one ? " is left from the earlier export" : " are left from the earlier export";
    } else {
        message += one ? " is not written" : " are not written";
    }
    return message;
}

// The play range is inclusive: "Out" is exported too. Frames count in 64 bits so that a step past
// the largest frame still ends the loop. Each frame is all or nothing. A refused frame is left
// out; a frame that fails or is cancelled ends the export, and the queue lists exactly the frames
// written before it. The warnings of the frames are said once each when the frames are done. A
// frame after frames of the play range that the selection skips first recalls their side files,
// so that it names those that a whole export's frame names.
FramesDone ExportFrames(const FrameSelection& selection) {
    const PlayFrames& play = selection.Play();
    FramesDone done;
    FrameWarnings warnings;
    FrameSeries frames;
    int64_t notGoneThrough = play.first;  // the earliest play frame after those gone through
    bool stepSaid = false;
    for (std::optional<int64_t> frame = selection.First(); frame; frame = selection.After(*frame)) {
        RecallSkippedFrames(frames, {*frame - play.step, notGoneThrough, play.step});
        if (Settings().loglevel) Log(" PLAY FRAME: " + std::to_string(*frame));
        const ExportOutcome outcome = ExportScene(static_cast<double>(*frame), &frames);
        if (outcome == ExportOutcome::Written) {
            if (!done.firstWritten) done.firstWritten = *frame;
            done.lastWritten = *frame;
        }
        if (outcome == ExportOutcome::Failed) done.failed = *frame;
        if (outcome == ExportOutcome::Failed || outcome == ExportOutcome::Cancelled) break;
        notGoneThrough = *frame + play.step;
        if (!std::exchange(stepSaid, true)) SayFrameStep();
        warnings.NextFrame();
    }
    return done;
}

// Exports the frames and says, when one failed, what was written and what was left.
void ExportAndReport(const FrameSelection& selection) {
    const FramesDone done = ExportFrames(selection);
    if (done.failed) Log(FailureMessage(done, selection), XSI::siWarningMsg);
}

}  // namespace

bool ExportAnimation() {
    RunState& state = State();
    state.animationExport = true;
    state.queueText.clear();
    const std::string framesText = Settings().bframes.Str();
    const std::optional<PlayFrames> play = PlayRange();
    if (framesText.empty()) {
        if (play) ExportAndReport(FrameSelection(*play));
        WriteQueueFile("");
    } else if (play) {
        // Some of the frames: their queue file is named after the first and the last.
        if (const std::optional<FrameSelection> selection = ChosenFrames(framesText, *play)) {
            ExportAndReport(*selection);
            WriteQueueFile(RangeQueueSuffix(*selection->First(), *selection->Last()));
        }
    }
    return !state.queueText.empty();
}

}  // namespace ostrake
