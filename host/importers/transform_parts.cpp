#include "importers/transform_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "importers/file_text.h"

namespace XSI::host::import {
namespace {

using Rotation = std::array<std::array<double, 3>, 3>;  // column vectors: R * p

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The Euler angles of a column-vector rotation R = Rz * Ry * Rx (X applied first).
Vec3 EulerOf(const Rotation& r) {
    const double sinY = std::clamp(-r[2][0], -1.0, 1.0);
    const double y = std::asin(sinY);
    if (std::abs(sinY) < 1.0 - 1e-9) return {Degrees(std::atan2(r[2][1], r[2][2])), Degrees(y), Degrees(std::atan2(r[1][0], r[0][0]))};
    // Gimbal lock: the X and Z turns are about one axis; all of it goes to X.
    return {Degrees(std::atan2(-r[1][2], r[1][1])), Degrees(y), 0.0};
}

Rotation RotationOf(const aiQuaternion& q) {
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    const double s = n > 0 ? 2.0 / (n * n) : 0.0;
    return {{{1 - s * (y * y + z * z), s * (x * y - w * z), s * (x * z + w * y)},
             {s * (x * y + w * z), 1 - s * (x * x + z * z), s * (y * z - w * x)},
             {s * (x * z - w * y), s * (y * z + w * x), 1 - s * (x * x + y * y)}}};
}

// The angle nearest to `previous` among those a whole turn apart.
double NearestTurn(double angle, double previous) { return angle + 360.0 * std::round((previous - angle) / 360.0); }

double Distance(const Vec3& a, const Vec3& b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

// Of the two Euler triples of one rotation, the one nearest to `previous`, turn by turn.
Vec3 NearestEuler(const Vec3& euler, const Vec3& previous) {
    const Vec3 other{euler[0] + 180.0, 180.0 - euler[1], euler[2] + 180.0};
    Vec3 best{}, second{};
    for (int i = 0; i < 3; ++i) {
        best[i] = NearestTurn(euler[i], previous[i]);
        second[i] = NearestTurn(other[i], previous[i]);
    }
    return Distance(second, previous) < Distance(best, previous) ? second : best;
}

// A number as the file's single precision gives it (no negative zero).
double Single(double value) { return value == 0 ? 0.0 : FileNumber(static_cast<float>(value)); }

Vec3 Single(const Vec3& v) { return {Single(v[0]), Single(v[1]), Single(v[2])}; }

}  // namespace

bool PartsOfMatrix(const aiMatrix4x4& m, SrtParts& parts) {
    const double columns[3][3] = {{m.a1, m.b1, m.c1}, {m.a2, m.b2, m.c2}, {m.a3, m.b3, m.c3}};
    Vec3 scaling{};
    for (int c = 0; c < 3; ++c) {
        scaling[c] = std::sqrt(columns[c][0] * columns[c][0] + columns[c][1] * columns[c][1] + columns[c][2] * columns[c][2]);
        if (scaling[c] == 0.0) return false;
    }
    // A mirroring matrix: the first axis takes the negative scale, the rest is a rotation.
    const double determinant = columns[0][0] * (columns[1][1] * columns[2][2] - columns[1][2] * columns[2][1]) -
                               columns[1][0] * (columns[0][1] * columns[2][2] - columns[0][2] * columns[2][1]) +
                               columns[2][0] * (columns[0][1] * columns[1][2] - columns[0][2] * columns[1][1]);
    if (determinant < 0) scaling[0] = -scaling[0];
    Rotation r{};
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) r[row][c] = columns[c][row] / scaling[c];
    }
    // Shear: the scaled-out columns are not orthonormal (to the file's single precision).
    for (int a = 0; a < 3; ++a) {
        for (int b = a; b < 3; ++b) {
            const double dot = r[0][a] * r[0][b] + r[1][a] * r[1][b] + r[2][a] * r[2][b];
            if (std::abs(dot - (a == b ? 1.0 : 0.0)) > 1e-5) return false;
        }
    }
    parts.scaling = Single(scaling);
    parts.rotation = Single(EulerOf(r));
    parts.translation = {FileNumber(m.a4), FileNumber(m.b4), FileNumber(m.c4)};
    return true;
}

SrtParts PartsOf(const aiVector3D& scaling, const aiQuaternion& rotation, const aiVector3D& translation,
                 const Vec3* previousRotation) {
    SrtParts parts;
    parts.scaling = {FileNumber(scaling.x), FileNumber(scaling.y), FileNumber(scaling.z)};
    Vec3 euler = EulerOf(RotationOf(rotation));
    if (previousRotation) euler = NearestEuler(euler, *previousRotation);
    parts.rotation = Single(euler);
    parts.translation = {FileNumber(translation.x), FileNumber(translation.y), FileNumber(translation.z)};
    return parts;
}

aiMatrix4x4 FrameOf(const aiVector3D& position, const aiVector3D& look, const aiVector3D& up) {
    aiVector3D forward = look.SquareLength() > 0 ? aiVector3D(look).Normalize() : aiVector3D(0, 0, -1);
    aiVector3D upright = up - forward * (up * forward);
    if (upright.SquareLength() < 1e-12f) {
        // No usable up: the parent's Y, or its X when the view runs along Y.
        const aiVector3D guess = std::abs(forward.y) < 0.99f ? aiVector3D(0, 1, 0) : aiVector3D(1, 0, 0);
        upright = guess - forward * (guess * forward);
    }
    upright.Normalize();
    const aiVector3D back = -forward;
    const aiVector3D right = upright ^ back;
    return aiMatrix4x4(right.x, upright.x, back.x, position.x, right.y, upright.y, back.y, position.y, right.z, upright.z,
                       back.z, position.z, 0, 0, 0, 1);
}

LocalTransform LocalOf(const SrtParts& parts) {
    LocalTransform local;
    for (int i = 0; i < 3; ++i) {
        local.scaling[i] = parts.scaling[i];
        local.rotation[i] = parts.rotation[i];
        local.translation[i] = parts.translation[i];
    }
    return local;
}

LocalTransform LocalOf(const aiMatrix4x4& m) {
    SrtParts parts;
    if (PartsOfMatrix(m, parts)) return LocalOf(parts);
    LocalTransform local;
    local.isMatrix = true;
    // The host's matrices act on row vectors: the transpose of the file's.
    const ai_real* values = &m.a1;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) local.matrix[row * 4 + column] = FileNumber(values[column * 4 + row]);
    }
    return local;
}

}  // namespace XSI::host::import
