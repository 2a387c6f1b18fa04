#pragma once
#include <string>

namespace ostrake {

// The last ".hdr" or ".exr" image among the image clips of the shaders on the active pass's
// "Environment Shader Stack", or empty text. Each empty path logs " None file selected for
// environment", each other image " Not valid IBL file: " and its path (warnings). It serves
// a debug message only: the environment emitter takes its image from its own light shader.
std::string FindEnvironmentImage();

// The scene file's environment comes only from lights with the vel_environment_light shader:
// each shader on the pass's environment stack is left out with a warning naming it.
void WarnAboutPassEnvironment();

}  // namespace ostrake
