#include "export/common/look_at.h"

#include <algorithm>
#include <cmath>

namespace ostrake {
namespace {

using XSI::MATH::CVector3;

// cos(pi / 180), to the last bit of the double that std::cos gives.
constexpr double kCosOneDegree = 0.99984769515639127;

double Dot(const CVector3& a, const CVector3& b) { return a.GetX() * b.GetX() + a.GetY() * b.GetY() + a.GetZ() * b.GetZ(); }

// Whether a unit direction lies off the unit view line by more than a degree.
bool ClearOfView(const CVector3& direction, const CVector3& view) {
    return std::abs(Dot(direction, view)) < kCosOneDegree;
}

}  // namespace

bool LocalAxisDirection(const XSI::MATH::CTransformation& global, double x, double y, double z, CVector3& direction) {
    const XSI::MATH::CMatrix4& m = global.GetMatrix4();
    // Row vectors: the axis times the 3 x 3 part.
    CVector3 world(x * m.GetValue(0, 0) + y * m.GetValue(1, 0) + z * m.GetValue(2, 0),
                   x * m.GetValue(0, 1) + y * m.GetValue(1, 1) + z * m.GetValue(2, 1),
                   x * m.GetValue(0, 2) + y * m.GetValue(1, 2) + z * m.GetValue(2, 2));
    if (!std::isfinite(world.GetLength()) || !world.NormalizeInPlace().Succeeded()) return false;
    direction = world;
    return true;
}

bool SamePlace(const CVector3& a, const CVector3& b) {
    CVector3 between = b;
    between.SubInPlace(a);
    const double scale = std::max({1.0, a.GetLength(), b.GetLength()});
    return between.GetLength() <= 1e-6 * scale;
}

CVector3 LookAtUp(const XSI::MATH::CTransformation& global, const CVector3& origin, const CVector3& target) {
    CVector3 view = target;
    view.SubInPlace(origin);
    if (!view.NormalizeInPlace().Succeeded()) view.Set(0, 0, -1);
    CVector3 up;
    if (LocalAxisDirection(global, 0, 1, 0, up) && ClearOfView(up, view)) return up;
    if (LocalAxisDirection(global, 0, 0, -1, up) && ClearOfView(up, view)) return up;
    const CVector3 worldUp(0, 1, 0);
    return ClearOfView(worldUp, view) ? worldUp : CVector3(0, 0, -1);
}

}  // namespace ostrake
