#pragma once
#include "../standin.h"
#include <string>
#include <string_view>

#include "document/scene_data.h"

// Polygon meshes from OBJ and PLY files, for the "file" geometry of host scene files.
namespace XSI::host {

// Reads the mesh of an OBJ (".obj") or PLY (".ply") file, chosen by the extension in any case.
// On failure `error` says why (for a fault in the file: where, as "line 12: ..." or
// "face 7: ...").
bool ReadMeshFile(const std::string& path, MeshData& mesh, std::string& error);

// OBJ text: "v" positions, "vt" texture coordinates (u, v, optional w), "vn" normals and "f"
// polygons of three or more corners in any of the forms v, v/vt, v//vn and v/vt/vn, negative
// indices counting back from the last element read. Other statements are ignored. Normals are
// kept when every corner has one (otherwise the host computes them); UVs when any corner has
// one, the corners without taking (0, 0).
bool ReadObjMesh(std::string_view text, MeshData& mesh, std::string& error);

// PLY data in ascii or binary_little_endian format: the "vertex" element's x, y, z, optional
// nx, ny, nz and texture coordinates (u v, s t, texture_u texture_v or texture_s texture_t),
// and the "face" element's vertex_indices (or vertex_index) lists. Normals and UVs are per
// vertex in the file and per node in the mesh. Other elements and properties are skipped.
bool ReadPlyMesh(std::string_view data, MeshData& mesh, std::string& error);

}  // namespace XSI::host
