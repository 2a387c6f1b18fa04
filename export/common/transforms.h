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
// The point one unit ahead of a transformation's origin along its own local -Z axis (where an
// object without an interest looks); along the world's -Z when the axis is degenerate.
XSI::MATH::CVector3 PointAlongLocalMinusZ(const XSI::MATH::CTransformation& global);

std::string MatrixTransformText(const XSI::X3DObject& object);
std::string TrsTransformText(const XSI::X3DObject& object);
// The same for any transformation.
std::string MatrixTransformText(const XSI::MATH::CTransformation& transformation);
std::string TrsTransformText(const XSI::MATH::CTransformation& transformation);

// The `toWorld` element of instances and hair: one tab, the start tag, the transformation in
// the form that `use_hidden_surf` chooses (on: scale, rotate, translate; off: the matrix), one
// tab and the end tag.
std::string ToWorldText(const XSI::MATH::CTransformation& transformation);

}  // namespace ostrake
