#pragma once
#include <string>

namespace ostrake {

// The last ".hdr" or ".exr" image among the image clips of the shaders on the active pass's
// "Environment Shader Stack", or empty text. Each empty path logs " None file selected for
// environment", each other image " Not valid IBL file: " and its path (warnings). It serves
// a debug message only: the environment emitter takes its image from its own light shader.
std::string FindEnvironmentImage();

// The scene file's environment comes only from lights (the vel_environment_light shader or a
// sky): each shader on the pass's environment stack is left out with a warning naming it and
// saying where the environment comes from instead, `environmentLight` (the light's name), or
// that the scene has none (empty).
void WarnAboutPassEnvironment(const std::string& environmentLight);

}  // namespace ostrake
