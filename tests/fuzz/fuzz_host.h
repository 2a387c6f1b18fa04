#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "scene_files/scene_loader.h"

// What the fuzz targets share: the plug-in loaded in-process as the host loads it, a scratch
// folder as the user's folder, and a fuzzed input loaded as a host scene file.
namespace ostrake::fuzzing {

// Once per process: loads the plug-in, makes the scratch folder (removed at exit) and points
// the installation paths into it.
const std::filesystem::path& ScratchFolder();

// Loads the input as a host scene file (relative mesh files are taken from the scratch folder),
// with an empty log and the plug-in's initial state.
XSI::host::SceneLoadResult LoadInput(const uint8_t* data, size_t size);

}  // namespace ostrake::fuzzing
