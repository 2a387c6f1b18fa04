#pragma once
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

// The triangle form, read corner by corner, positions and normals in world space. Normals and
// UVs are read only when asked for.
CornerMesh ReadCornerMesh(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global,
                          bool normals, bool uvs);
// The indexed form, from the accessor's arrays; UVs from its first UV set.
IndexedMesh ReadIndexedMesh(const XSI::CGeometryAccessor& accessor, const XSI::MATH::CTransformation& global,
                            bool normals, bool uvs);

// Generated texture coordinates, for a mesh that has none where the renderer needs them: each
// world position's two coordinates across the two longest sides of the mesh's bounding box
// (the longer gives u; x before y before z where sides are equal), scaled to 0..1. The triangle
// form gets one UV per corner, the indexed form one per node, from the node's vertex.
void GenerateUVs(CornerMesh& mesh);
void GenerateUVs(IndexedMesh& mesh);

// Whether every number that the body writes is finite: positions, and normals and UVs when
// they are written (the indexed form writes u and v of its nodes' u, v, w).
bool WritesOnlyFiniteNumbers(const CornerMesh& mesh, bool normals, bool uvs);
bool WritesOnlyFiniteNumbers(const IndexedMesh& mesh, bool normals, bool uvs);

}  // namespace ostrake
