#pragma once
#include "../standin.h"
// Shader nodes of a host scene file: material shaders, an object's own shaders, the nodes
// connected to a shader, and the shaders of the pass's environment stack.
#include "scene_files/load_context.h"
#include "scene_files/scene_json.h"

namespace XSI::host::scene_file {

// A shader on a material or an object, or a node connected to a shader (owner a shader).
// A shader of a ProgID that the host defines takes only the parameters of its definition;
// relative image paths are taken from the scene file's folder.
ObjectId ReadShader(LoadContext& context, ObjectId owner, const JsonAt& shader);
// A shader on the active pass's environment stack.
ObjectId ReadEnvironmentShader(LoadContext& context, const JsonAt& shader);

// The members of a "shaders" list, each read onto `owner`.
void ReadShaders(LoadContext& context, ObjectId owner, const JsonAt& shaders);

}  // namespace XSI::host::scene_file
