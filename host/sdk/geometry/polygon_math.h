#pragma once
#include "../../standin.h"
// Small vector arithmetic on the host's polygon meshes, shared by triangulation, normals and
// subdivision. Host-internal.
#include <cmath>
#include <cstdint>

#include "document/scene_data.h"

namespace XSI::host {

inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
// The unit vector of `a`, or (0, 0, 0) for a zero vector.
inline Vec3 Normalized(const Vec3& a) {
    const double length = Length(a);
    if (length == 0.0 || !std::isfinite(length)) return {0.0, 0.0, 0.0};
    return {a[0] / length, a[1] / length, a[2] / length};
}

// Newell's normal of a polygon whose corners are positions[vertices[first + k]], k < count:
// perpendicular to its best-fit plane, as long as twice its area, following its winding.
inline Vec3 PolygonNormal(const std::vector<Vec3>& positions, const int32_t* vertices, int32_t count) {
    Vec3 normal{0.0, 0.0, 0.0};
    for (int32_t k = 0; k < count; ++k) {
        const Vec3& a = positions[static_cast<size_t>(vertices[k])];
        const Vec3& b = positions[static_cast<size_t>(vertices[(k + 1) % count])];
        normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return normal;
}

// Whether every polygon has at least three corners and names existing vertices, and the
// per-node arrays are empty or one per node.
bool IsWellFormed(const MeshData& mesh);

}  // namespace XSI::host
