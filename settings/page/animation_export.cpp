#include "settings/page/animation_export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "export/driver/export_driver.h"
#include "export/common/file_output.h"
#include "export/common/scene_paths.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake {
namespace {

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
// this one did not write. Without an output file name there is no folder to put it in.
void WriteQueueFile() {
    RunState& state = State();
    const std::string fileExport = Settings().fileExport.Str();
    if (fileExport.empty()) return;
    state.queueFilePath = PathWithoutExtension(fileExport) + ".lxq";
    WriteFileAtomically(state.queueFilePath, state.queueText);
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

// The play range is inclusive: "Out" is exported too. The frame counts in 64 bits so that a
// step past the largest frame still ends the loop. Each frame is all or nothing. A refused
// frame is left out; a frame that fails or is cancelled ends the export, and the queue lists
// exactly the frames written before it.
void ExportFrames(int firstFrame, int endFrame) {
    bool warned = false;
    FrameSeries frames;
    for (int64_t frame = firstFrame; frame <= endFrame; frame += FrameStep(warned)) {
        if (Settings().loglevel) Log(" PLAY FRAME: " + std::to_string(frame));
        const ExportOutcome outcome = ExportScene(static_cast<double>(frame), &frames);
        if (outcome == ExportOutcome::Failed || outcome == ExportOutcome::Cancelled) break;
    }
}

}  // namespace

bool ExportAnimation() {
    RunState& state = State();
    state.animationExport = true;
    state.queueText.clear();
    if (const std::optional<std::pair<int, int>> range = PlayRange()) ExportFrames(range->first, range->second);
    WriteQueueFile();
    return !state.queueText.empty();
}

}  // namespace ostrake
