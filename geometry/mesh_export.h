#pragma once
#include <optional>
#include <string>

#include "export/common/side_file_names.h"
#include "export/common/side_file_reuse.h"

#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// Where a mesh's shape stands: among the scene's shapes, or in an instanced model's group.
enum class MeshUse { kShape, kGroupChild };

// One polygon mesh: its shape element; writes its side file.
std::string ExportMeshShape(const XSI::X3DObject& mesh, MeshUse use = MeshUse::kShape);

// The name that a scene file at `scenePath` gives the mesh's side file, its name part given out
// by `names` (each mesh of an export in the export's order).
std::string MeshSideFileName(SideFileNames& names, const XSI::X3DObject& mesh, const std::string& scenePath);
// The digest of what decides the side file that the mesh's export would write at the export
// time (geometry/mesh_input_digest.h). With `checkWritten`, the mesh is also read as for its
// file, and a mesh whose file would not be written (a number not finite) gives nothing. Writes
// and logs nothing.
std::optional<SideFileReuse::Digest> MeshSideFileDigest(const XSI::X3DObject& mesh, bool checkWritten);
// Draws the mesh's share of the export's subdivision budget as its export would, and nothing
// else: a mesh that a walk over the export passes by leaves the later meshes their own levels.
void DrawSubdivisionBudget(const XSI::X3DObject& mesh);

}  // namespace ostrake
