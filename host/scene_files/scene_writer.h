#pragma once
#include "../standin.h"
#include <string>

// The active scene written as a host scene file, which the loader reads back to the same scene.
namespace XSI::host {

// The scene as host scene file text. False, with `error`, for a scene that the format cannot
// hold (two library materials of one name, two nodes of one name connected to one shader) or that
// the loader would not read back (nesting deeper than its limit, counted as it counts).
bool SceneFileText(std::string& text, std::string& error);

// Writes the text to `path` through a temporary file in the same folder, renamed over the target
// only when complete; a failure leaves any earlier file as it was. `unwritable`, when given, is
// set when the scene is one that the format cannot hold (nothing was written then).
bool WriteSceneFile(const std::string& path, std::string& error, bool* unwritable = nullptr);

}  // namespace XSI::host
