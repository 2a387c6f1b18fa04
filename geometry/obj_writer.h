#pragma once
#include <string>

#include "geometry/body_writer.h"
#include "geometry/mesh_records.h"

namespace ostrake {

// The OBJ text after the file's two header lines: "v" lines, "vn" lines with `normals`, "vt"
// lines with `uvs`, "usemtl basic" and "s off", then one face line per triangle whose corners
// name their vertex, texture coordinate and normal as the switches ask.
void BuildObjBody(const CornerMesh& mesh, bool normals, bool uvs, BodyWriter& out);
// Indexed form: "vn" and "vt" lines per node, faces index vertices and nodes.
void BuildObjBody(const IndexedMesh& mesh, bool normals, bool uvs, BodyWriter& out);

// Writes the OBJ file, whose "mtllib" line names its MTL companion by its bare file name, then the MTL
// file beside it (the OBJ path with ".mtl" for its extension).
void WriteObjFiles(const std::string& objPath, const BodySource& body);

}  // namespace ostrake
