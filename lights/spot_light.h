#pragma once
#include <string>

#include "lights/light_reading.h"

namespace ostrake {

// The spot emitter: a look-at from the light to its target, the cone and the beam width
// (the cone minus the light shader's spread, kept within 0 and the cone), the intensity
// times 65.
std::string WriteSpotEmitter(const LightReading& reading);

// Where a spot light aims: its interest, the second child of its parent, when the parent is
// not the scene root and that child is not the light itself; otherwise, and with a warning
// when the interest sits on the light (no direction to aim in), one unit along the light's
// own local -Z axis.
XSI::MATH::CVector3 SpotTarget(const XSI::Light& light, const XSI::MATH::CVector3& position);

}  // namespace ostrake
