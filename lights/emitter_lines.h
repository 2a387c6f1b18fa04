#pragma once
#include <string>

#include "xsi_math.h"

namespace ostrake {

// Lines that several light elements share.

// The last two lines of the point and spot emitters: a sampling weight of 1 and the
// intensity spectrum, the light shader's intensity times 65.
void AppendWeightAndIntensity(std::string& out, float intensity);

// An empty `point` element of a name with the position's x, y and z.
void AppendPointElement(std::string& out, const char* indent, const char* name, const XSI::MATH::CVector3& position);

}  // namespace ostrake
