#pragma once

namespace ostrake {

// Writes one scene file for the scene at a time: the current-time marker for a single
// export (to fileExport), or a frame (to "<fileExport without extension>_<frame>.xml"). The
// time becomes the export time that every writer reads.
// Refuses an empty file name and a scene without exportable objects or cameras.
void ExportScene(double exportTime);

}  // namespace ostrake
