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

}  // namespace ostrake
