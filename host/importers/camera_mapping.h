#pragma once
#include "../standin.h"
#include <string>

#include <assimp/camera.h>

#include "importers/import_context.h"

namespace XSI::host::import {

// A node's camera: a "CameraRoot" rig named after the node with "_Root" (it takes the node's
// transformation and children), holding the camera (named after the node; vertical field of
// view, "fovtype" 0, "proj" 1; an orthographic camera "proj" 0 and the height of its view,
// "orthoheight") and its interest (node name and "_Interest") one unit ahead on the view axis.
// Returns the rig.
ObjectId AddCameraRig(ImportContext& context, ObjectId parent, const aiCamera& camera, const std::string& nodeName);

}  // namespace XSI::host::import
