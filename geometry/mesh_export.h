#pragma once
#include <optional>
#include <string>

#include "export/common/side_file_names.h"
#include "export/common/side_file_reuse.h"

#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// One polygon mesh: its shape element; writes its side file.
std::string ExportMeshShape(const XSI::X3DObject& mesh);

// The name that a scene file at `scenePath` gives the mesh's side file, its name part given out
// by `names` (each mesh of an export in the export's order).
std::string MeshSideFileName(SideFileNames& names, const XSI::X3DObject& mesh, const std::string& scenePath);
// The digest of the side file that the mesh's export would write at the export time, as the
// export reads the host; nothing when a number would not be finite. Writes and logs nothing.
std::optional<SideFileReuse::Digest> MeshSideFileDigest(const XSI::X3DObject& mesh);

}  // namespace ostrake
