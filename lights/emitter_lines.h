#pragma once
#include <string>

#include "xsi_math.h"

namespace ostrake {

// The last two lines of the point and spot emitters: a sampling weight of 1 and the
// intensity spectrum, the light shader's intensity times 65.
void AppendWeightAndIntensity(std::string& out, float intensity);

// A position as "x, y, z".
std::string PointText(const XSI::MATH::CVector3& point);

}  // namespace ostrake
