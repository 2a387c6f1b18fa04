#include "settings/page/animation_export.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "export/common/export_inputs.h"
#include "export/common/file_output.h"
#include "export/common/file_system.h"
#include "export/common/scene_paths.h"
#include "export/driver/export_driver.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake {
namespace {

constexpr const char* kEnDash = "\u2013";
// How many frame files the failure message looks for, at most, to tell whether an earlier
// export left its frames.
constexpr int64_t kFramesLookedFor = 10000;

// The frame step as the loop uses it: never below 1, so the loop always ends.
int FrameStep(bool& warned) {
    int step = Settings().bframestep;
    if (step >= 1) return step;
    if (!warned) {
        Log("Frame step " + std::to_string(step) + " is below 1; the animation export steps by 1", XSI::siWarningMsg);
        warned = true;
    }
    return 1;
}

// The queue file beside fileExport ("<fileExport without extension>.lxq"), listing the frames
// written; empty when none was, so that the queue of an earlier export never lists frames that
// this one did not write. Without an output file name there is no folder to put it in. It never
// replaces a file that the scene was read from.
void WriteQueueFile() {
    RunState& state = State();
    const std::string fileExport = Settings().fileExport.Str();
    if (fileExport.empty()) return;
    state.queueFilePath = PathWithoutExtension(fileExport) + ".lxq";
    FileSystem files;
    ExportInputs inputs(files);
    inputs.AddActiveScene();
    WriteFileAtomically(state.queueFilePath, state.queueText, &inputs);
}

// The play range's In and Out, or nothing (with a warning) when there is no range to export.
std::optional<std::pair<int, int>> PlayRange() {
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
    return std::make_pair(firstFrame, endFrame);
}

// The frames of one animation export, as they went.
struct FramesDone {
    std::optional<int64_t> firstWritten, lastWritten;
    std::optional<int64_t> failed;  // the frame that failed, which ended the export
    int64_t lastInRange = 0;        // the last frame of the range that the steps reach
    int64_t step = 1;
};

// "frames 1–4", "frame 7".
std::string FrameRange(int64_t first, int64_t last) {
    if (first == last) return "frame " + std::to_string(first);
    return "frames " + std::to_string(first) + kEnDash + std::to_string(last);
}

// Whether a file of the frames from `first` to `last` stands in its place (an earlier export's).
bool AnyFrameFileExists(const std::string& fileExport, int64_t first, int64_t last, int64_t step) {
    FileSystem files;
    int64_t looked = 0;
    for (int64_t frame = first; frame <= last && looked < kFramesLookedFor; frame += step, ++looked) {
        struct stat status;
        if (files.Status(FrameScenePath(fileExport, static_cast<double>(frame)), status) == 0 && S_ISREG(status.st_mode)) {
            return true;
        }
    }
    return false;
}

// "Export failed at frame 5: frames 1–4 written; frames 5–20 are left from the earlier export".
std::string FailureMessage(const FramesDone& done) {
    const int64_t failed = *done.failed;
    std::string message = "Export failed at frame " + std::to_string(failed) + ": ";
    message += done.firstWritten ? FrameRange(*done.firstWritten, *done.lastWritten) + " written" : "no frame written";
    const bool one = failed == done.lastInRange;
    message += "; " + FrameRange(failed, done.lastInRange);
    if (AnyFrameFileExists(Settings().fileExport.Str(), failed, done.lastInRange, done.step)) {
        message += one ? " is left from the earlier export" : " are left from the earlier export";
    } else {
        message += one ? " is not written" : " are not written";
    }
    return message;
}

// The play range is inclusive: "Out" is exported too. The frame counts in 64 bits so that a
// step past the largest frame still ends the loop. Each frame is all or nothing. A refused
// frame is left out; a frame that fails or is cancelled ends the export, and the queue lists
// exactly the frames written before it. The warnings of the frames are said once each when the
// frames are done.
FramesDone ExportFrames(int64_t first, int64_t last) {
    FramesDone done;
    FrameWarnings warnings;
    bool warned = false;
    FrameSeries frames;
    for (int64_t frame = first; frame <= last; frame += done.step) {
        if (Settings().loglevel) Log(" PLAY FRAME: " + std::to_string(frame));
        done.lastInRange = frame;
        const ExportOutcome outcome = ExportScene(static_cast<double>(frame), &frames);
        if (outcome == ExportOutcome::Written) {
            if (!done.firstWritten) done.firstWritten = frame;
            done.lastWritten = frame;
        }
        if (outcome == ExportOutcome::Failed) done.failed = frame;
        if (outcome == ExportOutcome::Failed || outcome == ExportOutcome::Cancelled) break;
        done.step = FrameStep(warned);
        warnings.NextFrame();
    }
    if (done.failed) {
        // The range's last frame that the steps reach, counted without running past it.
        done.lastInRange = *done.failed + (last - *done.failed) / done.step * done.step;
    }
    return done;
}

}  // namespace

bool ExportAnimation() {
    RunState& state = State();
    state.animationExport = true;
    state.queueText.clear();
    if (const std::optional<std::pair<int, int>> range = PlayRange()) {
        const FramesDone done = ExportFrames(range->first, range->second);
        if (done.failed) Log(FailureMessage(done), XSI::siWarningMsg);
    }
    WriteQueueFile();
    return !state.queueText.empty();
}

}  // namespace ostrake
