#pragma once
#include <string>

#include "export/common/side_file_reuse.h"
#include "export/driver/camera.h"

namespace ostrake {

class FileSystem;

// What the frames of one animation export share, for the length of the animation's scope: a
// frame's side file that would hold the same bytes as the one an earlier committed frame wrote
// for that object is not written again; the frame's shape names the earlier file. Which camera
// is written is said once for the animation.
struct FrameSeries {
    SideFileReuse sideFiles;
    // Which of several cameras is written is said once, at the first frame that says it.
    bool writtenCameraSaid = false;
};

// Writes one scene file for the scene at a time: the current-time marker for a single
// export (to fileExport), or a frame (to "<fileExport without extension>_<frame>.xml"), one of
// `frames` when given. The time becomes the export time that every writer reads.
// Refuses an empty file name and a scene without exportable objects or cameras.
// Every file of one export is written, or none is: a failure or a cancel leaves the files of
// an earlier export as they were. The files go through the system's file system, or `files`.
enum class ExportOutcome { Written, Refused, Failed, Cancelled };
// The scene file of a frame: "<fileExport without extension>_<frame>.xml".
std::string FrameScenePath(const std::string& fileExport, double frame);
ExportOutcome ExportScene(double exportTime, FrameSeries* frames = nullptr);
ExportOutcome ExportScene(double exportTime, FileSystem& files, FrameSeries* frames = nullptr);

// A scene file of the caller's own, outside the user's exports (the renderer item's): its path
// and its film's size, in place of fileExport and the page's Width and Height.
struct OwnSceneFile {
    std::string path;
    FilmSize film;
};
// Writes the scene at a time to `target`, its side files beside it, as ExportScene does and
// with the same refusals (but for the file name, which the caller gives), all or nothing. It is
// not one of the user's exports: fileExport is not read, and the last export's path
// (sceneFilePath), sceneWritten and the animation's queue stay as they were.
ExportOutcome ExportSceneTo(double exportTime, const OwnSceneFile& target);

}  // namespace ostrake
