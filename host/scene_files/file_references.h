#pragma once
#include "../standin.h"
#include <functional>
#include <string>

// The files that the active scene names for the renderer, for tools that move or copy them.
namespace XSI::host {

// Calls `visit` with every file path value of the active scene that the renderer reads: the
// "path" of every image clip's source (textures, environment shaders) and the shader parameters
// that name files ("env_file" of environment lights, "eta_file" and "k_file" of conductors).
// Empty values are left out. The visitor may change the path; the new value is kept.
void ForEachFileReference(const std::function<void(std::string& path)>& visit);

// The folder that relative paths of the active scene start from: its source file's folder (a
// scene file or a model), else the working folder.
std::string SceneFolder();

}  // namespace XSI::host
