#pragma once
#include "../standin.h"
#include "importers/import_context.h"

namespace XSI::host::import {

// The file's node hierarchy below `parent`, each node one object of its name with its local
// transformation, its children in the file's order:
//   - a node with a camera is a camera rig, a node with a light a light rig (camera_mapping.h,
//     light_mapping.h); its meshes and child nodes follow the camera or light in the rig;
//   - a node with exactly one mesh and nothing else is that mesh's object; any other node is a
//     "null" holding one object per mesh;
//   - a mesh's object is a "polymsh" (positions, polygons as the file has them, node normals, the
//     first UV set, the mesh's material); a mesh that several nodes place is held once by a
//     regular model (kind 0) at its first node, and each later node is an instance model (kind 2)
//     of that model, so its geometry is written once.
// `toHost` is put before the top node's transformation (the file's axes and unit).
void ImportNodes(ImportContext& context, ObjectId parent, const aiMatrix4x4& toHost);

}  // namespace XSI::host::import
