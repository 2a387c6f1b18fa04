#pragma once
#include "../standin.h"
// Objects of a host scene file: their transform, visibility, parameters, properties, material,
// shaders, geometry, model kind and children.
#include "scene_files/load_context.h"
#include "scene_files/scene_json.h"

namespace XSI::host::scene_file {

void ReadObject(LoadContext& context, ObjectId parent, const JsonAt& object);
void ReadChildren(LoadContext& context, ObjectId parent, const JsonAt& children);
// A "properties" list. A property of a plug-in's registered type is defined through the plug-in
// and then gets its saved values.
void ReadProperties(LoadContext& context, ObjectId owner, const JsonAt& properties);

}  // namespace XSI::host::scene_file
