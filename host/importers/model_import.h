#pragma once
#include "../standin.h"
// Models of other formats (glTF, FBX, Collada, OBJ, PLY and whatever else assimp reads) as host
// scenes, built through the scene builder like host scene files.
#include <string>
#include <vector>

#include "xsi_ref.h"

namespace XSI::host {

struct ModelImportOptions {
    bool frame = false;         // add a camera that frames the model even when it has cameras
    bool defaultLight = true;   // a model without lights gets a sky and a key light
};

// An image that the model holds in itself. The scene's image clip names it by `name` until it
// is written to a file (beside the output) and the clip's path is set to that file.
struct EmbeddedImage {
    std::string name;
    std::string bytes;
};

struct ModelImportResult {
    bool ok = false;
    // On failure: the file and the reason ("a.glb: cannot import the model: ...").
    std::string error;
    CRef root;  // the new active scene's root
    std::vector<EmbeddedImage> embeddedImages;
    // The import stopped because the command was cancelled (Ctrl-C, SIGTERM): nothing was kept.
    bool cancelled = false;
};

// Imports a model and makes it the active scene. On failure nothing is kept and the active scene
// stays as it was. Warnings and notes of the import (dropped faces, lights left out, defaults
// added) go to the message log.
ModelImportResult ImportModel(const std::string& path, const ModelImportOptions& options = {});

}  // namespace XSI::host
