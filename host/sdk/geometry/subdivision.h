#pragma once
#include "../../standin.h"
// Catmull-Clark subdivision of the host's polygon meshes, through OpenSubdiv. Host-internal.
#include "document/scene_data.h"

namespace XSI::host {

// The deepest refinement that the subdivision makes; deeper requests are refined this far.
constexpr int kMaxSubdivisionLevel = 15;

// The mesh refined `levels` times by Catmull-Clark: its positions and polygons (quads after
// the first level) and, when the mesh has UVs, its UVs refined as face-varying values. Boundary
// edges and corners stay sharp; UVs are interpolated linearly along UV borders. Node normals are
// not carried. Level 0 gives the mesh's positions, polygons and UVs as they are. Once the command
// is cancelled from outside (Ctrl-C, SIGTERM), an empty mesh comes back within a fraction of a
// second.
MeshData SubdivideCatmullClark(const MeshData& mesh, int levels);

}  // namespace XSI::host
