#pragma once
#include "../standin.h"
#include <string>

#include <assimp/light.h>

#include "importers/import_context.h"

namespace XSI::host::import {

// A node's light: a "null" rig named after the node with "_Root" (it takes the node's
// transformation and children), holding the "light" (named after the node, at the light's
// position and pointing its -Z axis along the light's direction) and, for a spot, the light's
// interest (node name and "_Interest") one unit ahead, since a spot looks at its parent's second
// child. The light's "soft_light" shader has the light's colour and intensity.
//
//   point        "Type" 0
//   spot         "Type" 2, "LightCone" the outer angle from the axis, shader "spread" the outer
//                angle less the inner one (so the exporter's beam width is the inner angle)
//   directional  "Type" 1
//   area         "Type" 0, "LightArea" on, "LightAreaGeom" 1 (rectangle), scaled to the light's size
//
// The intensity is the largest channel of the light's colour (which holds its power), the colour
// that colour divided by it; point and spot intensities are divided by 65 for files in candela,
// as the exporter scales them by 65. Returns the rig, or kNoObject for a light of another kind
// (ambient), which is left out with a warning.
ObjectId AddLightRig(ImportContext& context, ObjectId parent, const aiLight& light, const std::string& nodeName);

}  // namespace XSI::host::import
