#pragma once
#include <span>

#include "geometry/mesh_records.h"
#include "xsi_geometry.h"
#include "xsi_math.h"

namespace ostrake {

// Carries normals into world space: by the inverse transpose of the global transformation's
// 3 x 3 part, so that they stay perpendicular under non-uniform scale, and renormalised. A
// zero normal stays zero; a flattening scale keeps the direction that the limit would give.
class NormalTransform {
public:
    explicit NormalTransform(const XSI::MATH::CTransformation& global);
    // Writes the world normal of (x, y, z) to `out`.
    template <typename Number>
    void Apply(double x, double y, double z, Number* out) const;

private:
    double rows_[3][3];
};

// Generated texture coordinates, for a mesh that has none where the renderer needs them: each
// world position's two coordinates across the two longest sides of the mesh's bounding box
// (the longer gives u; x before y before z where sides are equal), scaled to 0..1. The box is
// taken from every position the mesh writes (Include), then the mapping is fixed (Fix).
class GeneratedMapping {
public:
    GeneratedMapping();
    void Include(std::span<const double> positions);
    void Fix();
    void Map(const double* position, double& u, double& v) const;

private:
    double Scaled(const double* position, int axis) const {
        return extent_[axis] > 0.0 ? (position[axis] - low_[axis]) / extent_[axis] : 0.0;
    }
    double low_[3], high_[3], extent_[3];
    int u_ = 0, v_ = 1;
};

// The corners of the triangles [first, first + count) of the host's triangulation, in world
// space: positions, normals and UVs, each only when asked for (the others stay empty).
struct CornerRequest {
    bool positions = false, normals = false, uvs = false;
};
void ReadCorners(const XSI::CTriangleRefArray& triangles, int first, int count, const XSI::MATH::CTransformation& global,
                 const NormalTransform& normalTransform, CornerRequest request, CornerMesh& piece);

// Positions carried into world space, three values each.
void ToWorld(const double* local, size_t count, const XSI::MATH::CTransformation& global, double* world);

}  // namespace ostrake
