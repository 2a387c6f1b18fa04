#include "scene_input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "importers/import_messages.h"
#include "importers/scene_defaults.h"
#include "scene_files/scene_loader.h"

namespace ostrake::cli {

bool IsHostSceneFile(const std::string& path) {
    // No model format that the importer reads is JSON under this extension (glTF's is ".gltf").
    constexpr std::string_view kExtension = ".json";
    if (path.size() < kExtension.size()) return false;
    return std::equal(kExtension.begin(), kExtension.end(), path.end() - static_cast<std::ptrdiff_t>(kExtension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool LoadSceneOrModel(const CommandLine& commandLine, const std::string& fallback, LoadedScene& loaded) {
    const std::string path = commandLine.scenePath.value_or(fallback);
    std::string error;
    if (IsHostSceneFile(path)) {
        // A scene file keeps its own cameras and lights; --frame adds the framing camera.
        XSI::host::SceneFinish finish;
        if (commandLine.frame) {
            finish = [&](XSI::host::SceneBuilder& builder) {
                if (!XSI::host::import::AddFramingCamera(builder)) XSI::host::import::Warn(path, "nothing to frame: the scene has no polygon");
            };
        }
        const XSI::host::SceneLoadResult scene = XSI::host::LoadSceneFile(path, finish);
        if (scene.ok) return true;
        error = scene.error;
    } else {
        XSI::host::ModelImportResult model = XSI::host::ImportModel(path, {commandLine.frame, commandLine.defaultLight});
        if (model.ok) {
            loaded.embeddedImages = std::move(model.embeddedImages);
            return true;
        }
        error = model.error;
    }
    std::fprintf(stderr, "ostrake: %s\n", error.c_str());
    return false;
}

}  // namespace ostrake::cli
