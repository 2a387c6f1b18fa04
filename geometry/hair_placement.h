#pragma once
#include <span>

#include "xsi_math.h"

namespace ostrake {

// Where a hair object's strands stand in its hair files. The renderer's hair shape takes a
// `toWorld` that scales the same along every axis, and scales the shape's radius with it; it
// refuses any other. So the strands are written as the host gives them, in object space under
// the object's transformation, unless that transformation scales unevenly (or shears): then
// they are written in world space with no `toWorld`, and each radius is scaled by the cube root
// of the transformation's volume scale.
class HairPlacement {
public:
    explicit HairPlacement(const XSI::MATH::CTransformation& global);

    bool WorldSpace() const { return worldSpace_; }
    double RadiusScale() const { return radiusScale_; }
    // The positions (three per vertex) and radii in the place they are written, in place.
    void Place(std::span<float> positions, std::span<float> radii) const;

private:
    XSI::MATH::CMatrix4 matrix_;
    bool worldSpace_;
    double radiusScale_ = 1;
};

// Whether a transformation's matrix scales the same along every axis, with no shear (a mirror
// allowed), within rounding.
bool ScalesEvenly(const XSI::MATH::CMatrix4& matrix);

}  // namespace ostrake
