#pragma once
#include <string>
#include <vector>

#include "command_line.h"
#include "importers/model_import.h"

// The scene that a command works on: a host scene file, a model, or a host scene file on
// standard input, loaded by one function that every command uses.
namespace ostrake::cli {

// The SCENE that stands for standard input.
inline constexpr const char* kStandardInput = "-";

// The sample scene that comes with the program: what export, render, preview and render-file
// load when no SCENE is given.
const char* BundledSampleScene();

struct LoadedScene {
    std::vector<XSI::host::EmbeddedImage> embeddedImages;  // a model's own images, not yet written
};

// Whether a path names a host scene file (".scene.json", or any ".json", in any case) rather than
// a model.
bool IsHostSceneFile(const std::string& path);

// Loads the command's SCENE (or `fallback` when it names none) as the active scene: a host scene
// file through the loader, "-" as a host scene file read from standard input (relative paths
// taken from the working folder), anything else through the model importer, with --frame and
// --no-default-light. On failure prints "ostrake: " and the reason (file and what is wrong) on
// standard error and returns the exit status: 2 for a scene that cannot be read, 130 when
// interrupted while reading standard input.
std::optional<int> LoadSceneOrModel(const CommandLine& commandLine, const std::string& fallback, LoadedScene& loaded);

}  // namespace ostrake::cli
