#pragma once
#include <string>
#include <vector>

#include "command_line.h"
#include "importers/model_import.h"

// The scene that a command works on: a host scene file or a model, loaded by one function that
// every command uses.
namespace ostrake::cli {

struct LoadedScene {
    std::vector<XSI::host::EmbeddedImage> embeddedImages;  // a model's own images, not yet written
};

// Whether a path names a host scene file (".scene.json", or any ".json", in any case) rather than
// a model.
bool IsHostSceneFile(const std::string& path);

// Loads the command's SCENE (or `fallback` when it names none) as the active scene: a host scene
// file through the loader, anything else through the model importer, with --frame and
// --no-default-light. On failure prints "ostrake: " and the reason (file and what is wrong) on
// standard error and returns false; the caller exits with the usage status.
bool LoadSceneOrModel(const CommandLine& commandLine, const std::string& fallback, LoadedScene& loaded);

}  // namespace ostrake::cli
