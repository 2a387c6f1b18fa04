#pragma once
#include "../standin.h"
#include <string>

#include "document/scene_data.h"

namespace XSI::host::import {

// The polygons of every mesh that a model file places, gathered into one mesh in the file's
// space, as the "file" geometry of host scene files takes them. False, with `error`, when the
// file cannot be read or holds no polygon.
bool ImportMeshFile(const std::string& path, MeshData& mesh, size_t& droppedFaces, std::string& error);

}  // namespace XSI::host::import
