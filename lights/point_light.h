#pragma once
#include <string>

#include "lights/light_reading.h"

namespace ostrake {

// A light of no special kind: with its area switch on, an emitting shape whatever its
// shader; otherwise a point emitter when its shader is "soft_light", and nothing (with
// "Not valid Node connect" and a warning naming the light) for any other shader.
std::string WritePointOrAreaLight(const LightReading& reading);

// The debug message "Color values: " with the light shader's colour, which no emitter writes.
void LogColorValues(const XSI::Shader& shader);

}  // namespace ostrake
