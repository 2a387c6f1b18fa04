/*
 * Reads a mesh from the host in two shapes, triangle corners and indexed arrays, and carries both
 * into world space. ReadCorners sizes a piece's arrays and has ReadCorner fill them through
 * pointers; its caller supplies the NormalTransform, so one can serve many pieces.
 * ReadAccessorMesh takes the accessor's whole arrays instead, builds its own NormalTransform and
 * converts positions, normals, UVs and colours in place, without a second copy.
 */
#include "geometry/mesh_reading.h"

#include <cmath>

namespace ostrake {
namespace {

// `out` must not overlap `a` or `b`: its first components are written while the inputs are still
// being read.
void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

// With row vectors a point p becomes p M, and a normal n becomes n (M^-1)^T. The rows of the
// cofactor matrix of M are r1 x r2, r2 x r0 and r0 x r1, and (M^-1)^T = cofactor / det; after
// renormalising only the sign of det is left, and the cofactors stay defined when det is 0.
NormalTransform::NormalTransform(const XSI::MATH::CTransformation& global) {
    const XSI::MATH::CMatrix4& m = global.GetMatrix4();
    double rows[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) rows[i][j] = m.GetValue(i, j);
    }
    // Scaling x by 2 gives the cofactor rows (1,0,0), (0,2,0), (0,0,2). The normal (1,1,0) becomes
    // (1,2,0), still perpendicular to the edge (1,-1,0), which becomes (2,-1,0).
    Cross(rows[1], rows[2], rows_[0]);
    Cross(rows[2], rows[0], rows_[1]);
    Cross(rows[0], rows[1], rows_[2]);
    // Expansion along the first row, reusing r1 x r2. It is negative for a mirroring
    // transformation: with x scaled by -1 the cofactors alone would leave the normal (1,0,0) as it
    // is, and the sign change turns it to (-1,0,0).
    const double determinant = rows[0][0] * rows_[0][0] + rows[0][1] * rows_[0][1] + rows[0][2] * rows_[0][2];
    if (determinant < 0) {
        for (auto& row : rows_) {
            for (double& value : row) value = -value;
        }
    }
}

// The result is gathered in `world` before `out` is touched and the inputs come by value, so a
// normal can be replaced where it lies, as ReadAccessorMesh does.
template <typename Number>
void NormalTransform::Apply(double x, double y, double z, Number* out) const {
    double world[3];
    for (int j = 0; j < 3; ++j) world[j] = x * rows_[0][j] + y * rows_[1][j] + z * rows_[2][j];
    const double length = std::sqrt(world[0] * world[0] + world[1] * world[1] + world[2] * world[2]);
    // Scale 0 instead of a division by zero lets a zero normal come out as 0, 0, 0 and not as NaN.
    const double scale = length > 0.0 && std::isfinite(length) ? 1.0 / length : 0.0;
    for (int j = 0; j < 3; ++j) out[j] = static_cast<Number>(world[j] * scale);
}

// The template's body is visible only in this file, so each number type used elsewhere needs its
// instantiation here, or the program does not link.
template void NormalTransform::Apply<double>(double, double, double, double*) const;
template void NormalTransform::Apply<float>(double, double, double, float*) const;

// A pointer whose kind is not requested is never touched and may be null.
void ReadCorner(const XSI::TriangleVertex& point, const XSI::MATH::CTransformation& global,
                const NormalTransform& normalTransform, CornerRequest request, double* position, double* normal,
                double* uv, double* color) {
    if (request.positions) {
        XSI::MATH::CVector3 world;
        world.MulByTransformation(point.GetPosition(), global);
        position[0] = world.GetX();
        position[1] = world.GetY();
        position[2] = world.GetZ();
    }
    if (request.normals) {
        const XSI::MATH::CVector3 local = point.GetNormal();
        normalTransform.Apply(local.GetX(), local.GetY(), local.GetZ(), normal);
    }
    if (request.uvs) {
        const XSI::CUV coordinate = point.GetUV();
        uv[0] = coordinate.u;
        uv[1] = coordinate.v;
    }
    if (request.colors) {
        const XSI::CVertexColor vertexColor = point.GetColor();
        color[0] = vertexColor.r;
        color[1] = vertexColor.g;
        color[2] = vertexColor.b;
    }
}

void ReadCorners(const XSI::CTriangleRefArray& triangles, int first, int count, const XSI::MATH::CTransformation& global,
                 const NormalTransform& normalTransform, CornerRequest request, CornerMesh& piece) {
    const size_t corners = static_cast<size_t>(count) * 3;
    piece.triangleCount = count;
    // Resizing to 0 also empties what a reused piece still held. Two triangles have 6 corners: 18
    // position values and 12 UV values. The sizes are final before the loop takes pointers into
    // the arrays.
    piece.positions.resize(request.positions ? corners * 3 : 0);
    piece.normals.resize(request.normals ? corners * 3 : 0);
    piece.uvs.resize(request.uvs ? corners * 2 : 0);
    piece.colors.resize(request.colors ? corners * 3 : 0);
    // Counts from the start of the piece, not of the mesh: triangle `first` lands at corner 0.
    size_t corner = 0;
    for (int t = first; t < first + count; ++t) {
        const XSI::CTriangleVertexRefArray points = triangles.GetItem(t).GetPoints();
        for (int k = 0; k < 3; ++k, ++corner) {
            ReadCorner(points.GetItem(k), global, normalTransform, request,
                       request.positions ? &piece.positions[corner * 3] : nullptr,
                       request.normals ? &piece.normals[corner * 3] : nullptr,
                       request.uvs ? &piece.uvs[corner * 2] : nullptr,
                       request.colors ? &piece.colors[corner * 3] : nullptr);
        }
    }
}

// `world` may be the same array as `local`, since each point is computed in full before its three
// values are overwritten.
void ToWorld(const double* local, size_t count, const XSI::MATH::CTransformation& global, double* world) {
    for (size_t i = 0; i < count; ++i, local += 3, world += 3) {
        XSI::MATH::CVector3 position;
        position.MulByTransformation(XSI::MATH::CVector3(local[0], local[1], local[2]), global);
        world[0] = position.GetX();
        world[1] = position.GetY();
        world[2] = position.GetZ();
    }
}

// Without normals, a UV set or a colour set, the matching array is left as it came in, not
// emptied, so `mesh` should arrive fresh.
void ReadAccessorMesh(const XSI::CGeometryAccessor& accessor, const XSI::ClusterProperty* uvSet,
                      const XSI::MATH::CTransformation& global, bool normals, AccessorMesh& mesh,
                      const XSI::ClusterProperty* colorSet) {
    mesh.vertexCount = accessor.GetVertexCount();
    mesh.triangleCount = accessor.GetTriangleCount();
    accessor.GetVertexPositions(mesh.positions);
    ToWorld(mesh.positions.GetArray(), static_cast<size_t>(mesh.positions.GetCount() / 3), global, mesh.positions.GetArray());
    if (normals) {
        accessor.GetNodeNormals(mesh.normals);
        const NormalTransform normalTransform(global);
        float* n = mesh.normals.GetArray();
        for (int i = 0; i + 2 < mesh.normals.GetCount(); i += 3) normalTransform.Apply(n[i], n[i + 1], n[i + 2], n + i);
    }
    if (uvSet) {
        // u, v, w a node from the host; w is never written.
        uvSet->GetValues(mesh.uvs);
        float* uv = mesh.uvs.GetArray();
        const int nodes = mesh.uvs.GetCount() / 3;
        // Packs three values into two within the same array. Going upwards is essential: a write
        // never passes the values still to be read, as node 2 reads 6 and 7 and writes 4 and 5.
        for (int node = 0; node < nodes; ++node) {
            uv[node * 2] = uv[node * 3];
            uv[node * 2 + 1] = uv[node * 3 + 1];
        }
        // Cuts off the leftover tail only after packing; 12 host values are 4 nodes and leave 8.
        mesh.uvs.Resize(nodes * 2);
    }
    if (colorSet) {
        // Red, green, blue, alpha a node; alpha is never written.
        colorSet->GetValues(mesh.colors);
        float* color = mesh.colors.GetArray();
        const int nodes = mesh.colors.GetCount() / 4;
        for (int node = 0; node < nodes; ++node) {
            // The same upward packing, four values into three: node 1 reads 4 to 6 and writes 3 to
            // 5.
            for (int k = 0; k < 3; ++k) color[node * 3 + k] = color[node * 4 + k];
        }
        mesh.colors.Resize(nodes * 3);
    }
    accessor.GetTriangleVertexIndices(mesh.vertices);
    accessor.GetTriangleNodeIndices(mesh.nodes);
}

}  // namespace ostrake
