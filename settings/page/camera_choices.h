#pragma once
#include "xsi_customproperty.h"
#include "xsi_value.h"

namespace ostrake {

// The items of the camera list (bcamera): "Last camera", an empty name that keeps the
// export's own rule, then the name of every camera of the active scene in the host's order,
// each name once.
XSI::CValueArray CameraChoices();

// Puts the scene's cameras in the camera list of the property's page: the cameras may have
// changed since the page was laid out.
void RefreshCameraChoices(const XSI::CustomProperty& property);

}  // namespace ostrake
