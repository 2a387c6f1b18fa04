#pragma once
#include "../standin.h"
#include <functional>
#include <string>

#include "xsi_ref.h"

// Host scene files (".scene.json"): the in-memory scene written as JSON.
namespace XSI::host {

struct SceneLoadResult {
    bool ok = false;
    // On failure: the file, the JSON path of the offending value and what was expected,
    // e.g. "scenes/a.scene.json: root.children[2].geometry.polygons[7]: expected at least 3 vertex indices".
    std::string error;
    // The load stopped because the command was cancelled (Ctrl-C, SIGTERM): nothing was kept.
    bool cancelled = false;
    CRef root;  // the new active scene's root
};

class SceneBuilder;

// What a caller adds to a scene once it is read and before it becomes the active one.
using SceneFinish = std::function<void(SceneBuilder&)>;

// Loads a scene file and makes it the active scene. On failure nothing is kept and the active
// scene stays as it was. Running out of memory throws std::bad_alloc, with nothing kept. A saved settings property (a root property of a plug-in's type) is
// defined through its plug-in, which must be loaded, and then gets its saved values.
SceneLoadResult LoadSceneFile(const std::string& path, const SceneFinish& finish = {});
// The same for JSON text; `sourceName` stands for the file in messages and relative paths are
// taken from `baseFolder`.
SceneLoadResult LoadSceneText(std::string json, const std::string& sourceName, const std::string& baseFolder,
                              const SceneFinish& finish = {});

}  // namespace XSI::host
