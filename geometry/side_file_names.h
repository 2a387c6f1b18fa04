#pragma once
#include <string>
#include <string_view>

#include "xsi_x3dobject.h"

namespace ostrake {

// An object's name as it may stand in a file name: "/", "\", ":" and control characters become
// "_", and so does a whole name "." or "..", so that a side file never leaves the scene's folder.
std::string SafeFileNamePart(std::string_view name);

// The name part of a mesh's side files in the export under way: its safe name, with "_2", "_3",
// ... added when an earlier mesh of the export took that name. An object asked for again keeps
// the name it was given.
std::string SideFileNamePart(const XSI::X3DObject& mesh);

// Whether the object was given its side-file name in the export under way (the mesh section
// names every mesh that it exports).
bool HasSideFileNamePart(const XSI::X3DObject& mesh);

// Forgets the names given out; every export starts with this.
void ResetSideFileNames();

}  // namespace ostrake
