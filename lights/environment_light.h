#pragma once
#include <string>

#include "lights/light_reading.h"

namespace ostrake {

// The environment map emitter: the image named by the light shader's "env_file", scaled by
// the intensity. An image that does not exist is still written, with a warning naming it.
std::string WriteEnvironmentEmitter(const LightReading& reading);
// The sky emitter, upright as the host's scene is; it carries neither intensity nor colour.
std::string WriteSkyEmitter();

}  // namespace ostrake
