#pragma once
// Shader nodes of a host scene file: material shaders, an object's own shaders, the nodes
// connected to a shader, and the shaders of the pass's environment stack.
#include "../scene_builder.h"
#include "scene_json.h"

namespace XSI::host::scene_file {

// A shader on a material or an object, or a node connected to a shader (owner a shader).
ObjectId ReadShader(SceneBuilder& builder, ObjectId owner, const JsonAt& shader);
// A shader on the active pass's environment stack.
ObjectId ReadEnvironmentShader(SceneBuilder& builder, const JsonAt& shader);

// The members of a "shaders" list, each read onto `owner`.
void ReadShaders(SceneBuilder& builder, ObjectId owner, const JsonAt& shaders);

}  // namespace XSI::host::scene_file
