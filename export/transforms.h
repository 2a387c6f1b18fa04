#pragma once
#include <string>

#include "xsi_x3dobject.h"

namespace ostrake {

// An object's global transformation at the export time (the current-time marker outside an
// animation export, else the frame).
XSI::MATH::CTransformation GlobalTransformation(const XSI::X3DObject& object);

// The content of a `transform` element for an object's global transformation at the export
// time. The matrix form is one line, the matrix written column by column; the scale, rotate
// and translate form leaves out a unit scale and a zero rotation.
std::string MatrixTransformText(const XSI::X3DObject& object);
std::string TrsTransformText(const XSI::X3DObject& object);

}  // namespace ostrake
