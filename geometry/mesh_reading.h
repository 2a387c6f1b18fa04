#pragma once
#include <cstdint>
#include <vector>

#include "geometry/mesh_records.h"
#include "xsi_geometry.h"
#include "xsi_geometryaccessor.h"
#include "xsi_math.h"

namespace ostrake {

// The host's Catmull-Clark accessor of the mesh, subdivided `level` times (0: the mesh as it is),
// with the arguments every reading of the exporter gives it.
inline XSI::CGeometryAccessor SubdividedAccessor(const XSI::Geometry& geometry, int level) {
    return XSI::PolygonMesh(geometry).GetGeometryAccessor(XSI::siConstructionModeDefault, XSI::siCatmullClark, level,
                                                          false, true, 60.0);
}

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

// The corners of the triangles [first, first + count) of the host's triangulation, in world
// space: positions, normals, UVs and colours, each only when asked for (the others stay empty).
struct CornerRequest {
    bool positions = false, normals = false, uvs = false, colors = false;
};
// One corner: what is asked for goes to `position` (3 values), `normal` (3), `uv` (2) and
// `color` (3: red, green, blue).
void ReadCorner(const XSI::TriangleVertex& point, const XSI::MATH::CTransformation& global,
                const NormalTransform& normalTransform, CornerRequest request, double* position, double* normal,
                double* uv, double* color = nullptr);
void ReadCorners(const XSI::CTriangleRefArray& triangles, int first, int count, const XSI::MATH::CTransformation& global,
                 const NormalTransform& normalTransform, CornerRequest request, CornerMesh& piece);

// The indexed form's mesh as the geometry accessor gives it, in world space.
struct AccessorMesh {
    XSI::CDoubleArray positions;  // 3 per vertex
    XSI::CFloatArray normals;     // 3 per node, or empty
    XSI::CFloatArray uvs;         // u, v per node, or empty
    XSI::CFloatArray colors;      // red, green, blue per node, or empty
    XSI::CLongArray vertices, nodes;  // each triangle corner's vertex and node, 3 per triangle
    int32_t vertexCount = 0, triangleCount = 0;

    size_t Corners() const { return static_cast<size_t>(vertices.GetCount()); }
};
// Reads the accessor's positions and indices, its normals when asked for, the u and v of a UV
// set when one is given and the red, green and blue of a vertex colour set when one is given.
void ReadAccessorMesh(const XSI::CGeometryAccessor& accessor, const XSI::ClusterProperty* uvSet,
                      const XSI::MATH::CTransformation& global, bool normals, AccessorMesh& mesh,
                      const XSI::ClusterProperty* colorSet = nullptr);

// Positions carried into world space, three values each.
void ToWorld(const double* local, size_t count, const XSI::MATH::CTransformation& global, double* world);

}  // namespace ostrake
