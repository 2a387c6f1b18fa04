#pragma once
#include "../standin.h"
// The mesh file readers made for speed: PLY (binary and ASCII) and OBJ files read straight into
// a file mesh. What they do not read (other formats, and features of these that only the model
// importer knows) they leave to it.
#include <string>
#include <string_view>

#include "mesh_files/file_mesh.h"

namespace XSI::host::mesh_file {

enum class MeshFileRead {
    Read,         // the file mesh is complete
    Refused,      // the file is not a mesh these readers can make sense of: `message` says why
    NotHandled,   // a feature that the model importer reads: `message` names it
};

// A PLY file's vertices (x, y, z; nx, ny, nz; u, v or s, t) and faces (the vertex_indices list),
// every other element and property skipped.
MeshFileRead ReadPlyMesh(std::string_view bytes, FileMesh& mesh, std::string& message);
// An OBJ file's v, vt, vn and f statements (negative indices count back from the last), with
// o, g, s, usemtl and mtllib taken as they come (they change nothing of the mesh).
MeshFileRead ReadObjMesh(std::string_view bytes, FileMesh& mesh, std::string& message);

}  // namespace XSI::host::mesh_file
