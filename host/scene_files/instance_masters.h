#pragma once
#include "../standin.h"
// The masters of instance models, found by name once the whole scene is read.
#include "scene_files/load_context.h"

namespace XSI::host::scene_file {

// Gives each pending instance the first model of its master's name in the host's order (depth
// first, each model before its children). An unknown name is an error, and so is a master that
// holds its own instance, directly or through other instances: expanding it would never end.
void ResolveMasters(LoadContext& context);

}  // namespace XSI::host::scene_file
