#pragma once

namespace ostrake {

// Writes one scene file for the scene at a time: the current-time marker for a single
// export (to fileExport), or a frame (to "<fileExport without extension>_<frame>.xml"). The
// time becomes the export time that every writer reads.
// Refuses an empty file name and a scene without exportable objects or cameras.
// Every file of one export is written, or none is: a failure or a cancel leaves the files of
// an earlier export as they were.
enum class ExportOutcome { Written, Refused, Failed, Cancelled };
ExportOutcome ExportScene(double exportTime);

// The frames of one animation export, for the length of a scope: a frame's side file that would
// hold the same bytes as the one an earlier committed frame wrote for that object is not written
// again; the frame's shape names the earlier file.
class FrameSeries {
public:
    FrameSeries();
    ~FrameSeries();
    FrameSeries(const FrameSeries&) = delete;
    FrameSeries& operator=(const FrameSeries&) = delete;

private:
    struct Scope;
    Scope* scope_;
};

}  // namespace ostrake
