#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "export/common/object_key.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// An object's name as it may stand in a file name on every file system the scene may be copied
// to: the characters that would change the path or that Windows refuses ("/", "\", ":", "<",
// ">", '"', "|", "?", "*"), control characters and what XML cannot hold (text::XmlName) become
// "_", and so does a whole name "." or ".."; an empty name becomes "unnamed". The part always follows "<scene stem>_" in a file name,
// so the file's name is never a reserved device name (CON, NUL, COM1, ...) whatever the object
// is called.
std::string SafeFileNamePart(std::string_view name);

// The stem that the side files of a scene file start with: the scene file's stem, cut on a
// character boundary where it is so long that a side file's name would not fit (a scene file
// name of more than 230 bytes or so).
std::string SideFileStem(std::string_view sceneStem);

// How the side files of the scene file at `scenePath` begin: `path`, their folder and stem
// ("renders/shot"), and `name`, the stem alone, as the scene file names them ("shot").
struct SideFileStart {
    std::string path, name;
};
SideFileStart SideFilesOf(const std::string& scenePath);

// The room left for the name part in the side files of a scene file: a file name, its temporary
// name while it is written included, fits in 255 bytes with "<side-file stem>_" before the part
// and an extension of `extensionBytes` bytes, its "." included, after it.
size_t SideFileNamePartRoom(std::string_view sideFileStem, size_t extensionBytes = 4);

class ExportInputs;

// The side-file names given out in one export, which never name one of its inputs.
class SideFileNames {
public:
    explicit SideFileNames(const ExportInputs* inputs = nullptr) : inputs_(inputs) {}

    // The name part of a mesh's side files, which are `pathStart`, the part and an extension:
    // its safe name, cut on a character boundary to at most `maxBytes` bytes, with "_2", "_3",
    // ... added when an earlier mesh of the export took that name or one that differs from it
    // only in case (so that the files stay apart on a disk that ignores case), or when a side
    // file of that name (of any kind the plug-in writes) would be one of the export's inputs (a
    // model, a mesh file, a texture). An object asked for again keeps the name it was given.
    std::string NamePart(const XSI::X3DObject& mesh, size_t maxBytes, const std::string& pathStart);
    // The name part of one of several side files of an object: its safe name, cut to leave room
    // for `suffix`, then `suffix`, made unique as NamePart makes a name. Each call gives a name
    // of its own.
    std::string NamePart(const XSI::X3DObject& object, std::string_view suffix, size_t maxBytes,
                         const std::string& pathStart);
    // Whether the object was given its name part (the mesh section names every mesh that it
    // exports).
    bool HasNamePart(const XSI::X3DObject& mesh) const;

    // The file name (as the scene names it) of the side file written or named for the object,
    // or empty.
    void SetNamed(const XSI::X3DObject& mesh, const std::string& fileName);
    std::string Named(const XSI::X3DObject& mesh) const;

private:
    // `wanted`, cut to `maxBytes`, or the first of `wanted` + "_2", "_3", ... (cut to leave room
    // for the number) that no earlier name took and that names no input after `pathStart`;
    // noted as taken.
    std::string Unique(const std::string& wanted, size_t maxBytes, const std::string& pathStart);
    bool Taken(const std::string& name, const std::string& pathStart) const;

    const ExportInputs* inputs_;
    std::map<ObjectKey, std::string> byObject_;
    std::set<std::string> taken_;  // case-folded
    std::map<ObjectKey, std::string> named_;
};

}  // namespace ostrake
