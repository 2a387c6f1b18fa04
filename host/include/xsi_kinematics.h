#pragma once
#include "xsi_math.h"
#include "xsi_siobject.h"

namespace XSI {

// One of an object's two transformations, local (relative to its parent) or global.
class KinematicState : public SIObject {
public:
    KinematicState() = default;
    KinematicState(const CRef& object, bool global) : SIObject(object), global_(global) {}

    // The transformation at a time; the current-time marker reads at the current frame.
    // A global transformation is the object's local one placed under its parent's global one.
    MATH::CTransformation GetTransform(double time = kCurrentTimeMarker) const;

private:
    bool global_ = true;
};

class Kinematics : public SIObject {
public:
    Kinematics() = default;
    explicit Kinematics(const CRef& object) : SIObject(object) {}

    KinematicState GetGlobal() const { return KinematicState(ref_, true); }
    KinematicState GetLocal() const { return KinematicState(ref_, false); }
};

}  // namespace XSI
