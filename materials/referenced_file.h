#pragma once
#include <string>

namespace ostrake {

// Warns, naming the file, when a file that the scene names does not exist: the renderer
// refuses such a scene, though the scene still names it as given. A relative path is taken
// from the folder of the scene file.
void WarnIfFileMissing(const std::string& path);

}  // namespace ostrake
