#pragma once
#include "../standin.h"
#include <string>
#include <vector>

#include "document/scene_data.h"

// Polygon meshes from mesh files, for the "file" geometry of host scene files.
namespace XSI::host {

// Reads the mesh of an OBJ or PLY file (the fast readers), or of any other model file the
// importer reads (assimp): the polygons of every mesh the file places, in the file's space, with
// node normals when every corner has one and the first UV set. Degenerate faces are dropped with
// one warning on the message log that counts them. On failure `error` says why. `filesRead`,
// when given, gets every file the reader opened (the mesh file, an OBJ's MTL for assimp).
bool ReadMeshFile(const std::string& path, MeshData& mesh, std::string& error,
                  std::vector<std::string>* filesRead = nullptr);

}  // namespace XSI::host
