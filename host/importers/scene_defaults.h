#pragma once
#include "../standin.h"
// What a scene gets so that a render of it shows something: a camera that frames it, a sky.
#include "builder/scene_builder.h"

namespace XSI::host::import {

// Adds a camera rig "Framing_Camera_Root" at the end of the root's children (the exporter uses
// the last camera), looking at the centre of the bounding box of the scene's polygon meshes and
// instances at the current frame, from the front, above and to the right, at the distance where
// the box's bounding sphere fills the vertical field of view of 40 degrees. False, adding
// nothing, when the scene has no polygon.
bool AddFramingCamera(SceneBuilder& builder);

// Adds a sky: a light "Default_Sky" of "Type" 1 with a "soft_light" shader.
void AddDefaultSky(SceneBuilder& builder);

}  // namespace XSI::host::import
