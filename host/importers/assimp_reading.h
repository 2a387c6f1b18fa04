#pragma once
#include "../standin.h"
// Reading a model file with assimp: one set of reader settings for the model importer and the
// mesh files that host scene files name.
#include <memory>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

namespace XSI::host::import {

struct AssimpFile {
    std::unique_ptr<Assimp::Importer> importer;  // owns the scene
    const aiScene* scene = nullptr;
    std::string format;  // the reader's name, as assimp's metadata gives it ("glTF2 Importer", ...)
    // Every file the reader opened, the model itself first: an OBJ's MTL, a glTF's buffers.
    std::vector<std::string> filesRead;
};

// Reads a model file. Polygons are kept as the file has them (no triangulation); stand-in
// skeleton meshes and FBX pivot nodes are not made. The scene's indices are not checked: its
// readers check what they follow. A loop of nodes that the reader would follow without end is
// refused before it reads the file, and nodes nested deeper than MostNodeLevels after (both
// model_checks.h). On failure `error` gives the reason.
bool ReadWithAssimp(const std::string& path, AssimpFile& file, std::string& error);

}  // namespace XSI::host::import
