#pragma once
#include <string>

#include "xsi_camera.h"
#include "xsi_math.h"

namespace ostrake {

// The emitting shape of an area light, by its "LightAreaGeom": 1 a rectangle, 2 a disk and 4 a
// cylinder, placed by the light's global transformation; 3 a sphere at the light's position.
// The radius of the sphere and the cylinder is "LightAreaXformSX". Any other kind logs "Not
// valid shape, use square or sphere" and a warning naming the light, and gives no text.
std::string WriteAreaLight(const XSI::Light& light, const XSI::MATH::CVector3& position, float intensity);

}  // namespace ostrake
