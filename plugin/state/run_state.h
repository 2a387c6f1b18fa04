#pragma once
#include <string>

#include "xsi_ref.h"
#include "xsi_time.h"

namespace ostrake {

class ExportInProgress;

// Plug-in-wide run state, one instance while the plug-in is loaded.
struct RunState {
    // The time at which an export evaluates the scene: the current-time marker, or a frame.
    double exportTime = XSI::kCurrentTimeMarker;
    // A material preview is being produced.
    bool previewMode = false;
    // An animation export has been started (never cleared again).
    bool animationExport = false;
    // The frame files of the last animation export, one bare file name per line.
    std::string queueText;
    std::string queueFilePath;
    // The property of the last page event, and its parameters when its page last opened.
    XSI::CRef settingsProperty;
    XSI::CRefArray settingsParameters;
    // The scene file being written, or the last one written; whether one ever was.
    std::string sceneFilePath;
    bool sceneWritten = false;
    // The export under way, or nullptr (export/common/export_in_progress.h, which sets it).
    ExportInProgress* exportInProgress = nullptr;
};

RunState& State();
void ResetRunState();

}  // namespace ostrake
