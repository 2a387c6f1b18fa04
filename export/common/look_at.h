#pragma once
#include "xsi_math.h"

// The frame of a look-at (camera, spot light): where it looks from, where to, and which way is
// up, from an object's global transformation.
namespace ostrake {

// The world direction of the local axis (x, y, z) of a transformation, at unit length; false
// when the transformation flattens that axis. Only the 3 x 3 part counts, so a far origin
// loses no precision.
bool LocalAxisDirection(const XSI::MATH::CTransformation& global, double x, double y, double z,
                        XSI::MATH::CVector3& direction);

// Whether two points are too close for the renderer (which reads single precision) to take
// the direction from one to the other.
bool SamePlace(const XSI::MATH::CVector3& a, const XSI::MATH::CVector3& b);

// The up of a look-at from `origin` to `target`: the object's local +Y; where that lies within
// a degree of the view line (an unturned camera looking straight down), its local -Z; where
// the transformation gives neither, the world axis that fits. Never parallel to the view.
XSI::MATH::CVector3 LookAtUp(const XSI::MATH::CTransformation& global, const XSI::MATH::CVector3& origin,
                             const XSI::MATH::CVector3& target);

}  // namespace ostrake
