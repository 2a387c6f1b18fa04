#pragma once
#include "../standin.h"
#include <string>

// The active scene written as a host scene file, which the loader reads back to the same scene.
namespace XSI::host {

// The scene as host scene file text. False, with `error`, for a scene that the format cannot
// hold (two library materials of one name, two nodes of one name connected to one shader).
bool SceneFileText(std::string& text, std::string& error);

// Writes the text to `path` through a temporary file in the same folder, renamed over the target
// only when complete; a failure leaves any earlier file as it was.
bool WriteSceneFile(const std::string& path, std::string& error);

}  // namespace XSI::host
