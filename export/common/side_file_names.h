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
// ">", '"', "|", "?", "*") and control characters become "_", and so does a whole name "." or
// ".."; an empty name becomes "unnamed". The part always follows "<scene stem>_" in a file name,
// so the file's name is never a reserved device name (CON, NUL, COM1, ...) whatever the object
// is called.
std::string SafeFileNamePart(std::string_view name);

// The room left for the name part in the side files of a scene file: a file name, its temporary
// name while it is written included, fits in 255 bytes with "<stem>_" before the part and an
// extension of `extensionBytes` bytes, its "." included, after it.
size_t SideFileNamePartRoom(std::string_view sceneStem, size_t extensionBytes = 4);

// The side-file names given out in one export.
class SideFileNames {
public:
    // The name part of a mesh's side files: its safe name, cut on a character boundary to at
    // most `maxBytes` bytes, with "_2", "_3", ... added when an earlier mesh of the export took
    // that name or one that differs from it only in case (so that the files stay apart on a disk
    // that ignores case). An object asked for again keeps the name it was given.
    std::string NamePart(const XSI::X3DObject& mesh, size_t maxBytes);
    // The name part of one of several side files of an object: its safe name, cut to leave room
    // for `suffix`, then `suffix`, made unique as NamePart makes a name. Each call gives a name
    // of its own.
    std::string NamePart(const XSI::X3DObject& object, std::string_view suffix, size_t maxBytes);
    // Whether the object was given its name part (the mesh section names every mesh that it
    // exports).
    bool HasNamePart(const XSI::X3DObject& mesh) const;

    // The file name (as the scene names it) of the side file written or named for the object,
    // or empty.
    void SetNamed(const XSI::X3DObject& mesh, const std::string& fileName);
    std::string Named(const XSI::X3DObject& mesh) const;

private:
    // `wanted`, cut to `maxBytes`, or the first of `wanted` + "_2", "_3", ... (cut to leave room
    // for the number) that no earlier name took; noted as taken.
    std::string Unique(const std::string& wanted, size_t maxBytes);

    std::map<ObjectKey, std::string> byObject_;
    std::set<std::string> taken_;  // case-folded
    std::map<ObjectKey, std::string> named_;
};

}  // namespace ostrake
