#pragma once
#include "../standin.h"
// What a scene gets so that a render of it shows something: a camera that frames it, a sky and
// a key light.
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

// Adds a key light at the end of the root's children: a point light "Default_Key_Light" with a
// "soft_light" shader, from the framing camera's side (lifted up and to the left of its view),
// at the framing camera's distance from the centre of the box, bright enough that a white
// diffuse surface at the centre facing it gets a radiance of 0.6. False, adding nothing, when
// the scene has no polygon.
bool AddKeyLight(SceneBuilder& builder);

}  // namespace XSI::host::import
