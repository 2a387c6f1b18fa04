#pragma once
#include "../standin.h"
#include <string>
#include <vector>

#include "document/scene_data.h"

namespace XSI::host::import {

// The polygons of every mesh that a model file places, gathered into one mesh in the file's
// space, as the "file" geometry of host scene files takes them. OBJ and PLY files are read by the
// fast readers (host/mesh_files/); what those leave, and every other format, by assimp, with a
// note on the log naming the feature that sent the file there. False, with `error`, when the file
// cannot be read or holds no polygon. `filesRead`, when given, gets every file the reader opened,
// the mesh file first.
bool ImportMeshFile(const std::string& path, MeshData& mesh, size_t& droppedFaces, std::string& error,
                    std::vector<std::string>* filesRead = nullptr);

// The same through assimp alone (the reader of every other format; benchmarks compare the two).
bool ImportMeshFileWithAssimp(const std::string& path, MeshData& mesh, size_t& droppedFaces, std::string& error,
                              std::vector<std::string>* filesRead = nullptr);

}  // namespace XSI::host::import
