#include "geometry/mesh_reading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "export/finite_check.h"

namespace ostrake {
namespace {

void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The two longest sides of the bounding box of positions (x, y, z triples) and how a position
// maps into them.
class GeneratedMapping {
public:
    explicit GeneratedMapping(std::span<const double> positions) {
        for (int axis = 0; axis < 3; ++axis) {
            low_[axis] = std::numeric_limits<double>::infinity();
            double high = -low_[axis];
            for (size_t i = static_cast<size_t>(axis); i < positions.size(); i += 3) {
                low_[axis] = std::min(low_[axis], positions[i]);
                high = std::max(high, positions[i]);
            }
            extent_[axis] = high > low_[axis] ? high - low_[axis] : 0.0;
        }
        std::array<int, 3> axes = {0, 1, 2};
        std::stable_sort(axes.begin(), axes.end(), [&](int a, int b) { return extent_[a] > extent_[b]; });
        u_ = axes[0];
        v_ = axes[1];
    }
    void Map(const double* position, double& u, double& v) const {
        u = Scaled(position, u_);
        v = Scaled(position, v_);
    }

private:
    double Scaled(const double* position, int axis) const {
        return extent_[axis] > 0.0 ? (position[axis] - low_[axis]) / extent_[axis] : 0.0;
    }
    double low_[3];
    double extent_[3];
    int u_ = 0, v_ = 1;
};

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
    Cross(rows[1], rows[2], rows_[0]);
    Cross(rows[2], rows[0], rows_[1]);
    Cross(rows[0], rows[1], rows_[2]);
    const double determinant = rows[0][0] * rows_[0][0] + rows[0][1] * rows_[0][1] + rows[0][2] * rows_[0][2];
    if (determinant < 0) {
        for (auto& row : rows_) {
            for (double& value : row) value = -value;
        }
    }
}

template <typename Number>
void NormalTransform::Apply(double x, double y, double z, Number* out) const {
    double world[3];
    for (int j = 0; j < 3; ++j) world[j] = x * rows_[0][j] + y * rows_[1][j] + z * rows_[2][j];
    const double length = std::sqrt(world[0] * world[0] + world[1] * world[1] + world[2] * world[2]);
    const double scale = length > 0.0 && std::isfinite(length) ? 1.0 / length : 0.0;
    for (int j = 0; j < 3; ++j) out[j] = static_cast<Number>(world[j] * scale);
}

template void NormalTransform::Apply<double>(double, double, double, double*) const;
template void NormalTransform::Apply<float>(double, double, double, float*) const;

CornerMesh ReadCornerMesh(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global,
                          bool normals, bool uvs) {
    CornerMesh mesh;
    mesh.triangleCount = triangles.GetCount();
    const size_t corners = static_cast<size_t>(mesh.triangleCount) * 3;
    mesh.positions.resize(corners * 3);
    if (normals) mesh.normals.resize(corners * 3);
    if (uvs) mesh.uvs.resize(corners * 2);
    const NormalTransform normalTransform(global);
    size_t corner = 0;
    for (int t = 0; t < mesh.triangleCount; ++t) {
        const XSI::CTriangleVertexRefArray points = triangles.GetItem(t).GetPoints();
        for (int k = 0; k < 3; ++k, ++corner) {
            const XSI::TriangleVertex point = points.GetItem(k);
            XSI::MATH::CVector3 position;
            position.MulByTransformation(point.GetPosition(), global);
            double* p = &mesh.positions[corner * 3];
            p[0] = position.GetX();
            p[1] = position.GetY();
            p[2] = position.GetZ();
            if (normals) {
                const XSI::MATH::CVector3 normal = point.GetNormal();
                normalTransform.Apply(normal.GetX(), normal.GetY(), normal.GetZ(), &mesh.normals[corner * 3]);
            }
            if (uvs) {
                const XSI::CUV uv = point.GetUV();
                mesh.uvs[corner * 2] = uv.u;
                mesh.uvs[corner * 2 + 1] = uv.v;
            }
        }
    }
    return mesh;
}

IndexedMesh ReadIndexedMesh(const XSI::CGeometryAccessor& accessor, const XSI::MATH::CTransformation& global,
                            bool normals, bool uvs) {
    IndexedMesh mesh;
    mesh.vertexCount = accessor.GetVertexCount();
    mesh.triangleCount = accessor.GetTriangleCount();

    XSI::CDoubleArray positions;
    accessor.GetVertexPositions(positions);
    mesh.vertexPositions.resize(static_cast<size_t>(positions.GetCount()));
    for (int i = 0; i + 2 < positions.GetCount(); i += 3) {
        XSI::MATH::CVector3 world;
        world.MulByTransformation(XSI::MATH::CVector3(positions[i], positions[i + 1], positions[i + 2]), global);
        mesh.vertexPositions[static_cast<size_t>(i)] = world.GetX();
        mesh.vertexPositions[static_cast<size_t>(i) + 1] = world.GetY();
        mesh.vertexPositions[static_cast<size_t>(i) + 2] = world.GetZ();
    }

    if (normals) {
        XSI::CFloatArray nodeNormals;
        accessor.GetNodeNormals(nodeNormals);
        mesh.nodeNormals.resize(static_cast<size_t>(nodeNormals.GetCount()));
        const NormalTransform normalTransform(global);
        for (int i = 0; i + 2 < nodeNormals.GetCount(); i += 3) {
            normalTransform.Apply(nodeNormals[i], nodeNormals[i + 1], nodeNormals[i + 2], &mesh.nodeNormals[static_cast<size_t>(i)]);
        }
    }

    const std::vector<XSI::ClusterProperty> uvSets = accessor.GetUVs();
    if (uvs && !uvSets.empty()) {
        XSI::CFloatArray values;
        uvSets.front().GetValues(values);
        mesh.nodeUVs.assign(values.GetArray(), values.GetArray() + values.GetCount());
    }

    XSI::CLongArray indices;
    accessor.GetTriangleVertexIndices(indices);
    mesh.triangleVertexIndices.assign(indices.GetArray(), indices.GetArray() + indices.GetCount());
    accessor.GetTriangleNodeIndices(indices);
    mesh.triangleNodeIndices.assign(indices.GetArray(), indices.GetArray() + indices.GetCount());
    return mesh;
}

void GenerateUVs(CornerMesh& mesh) {
    const GeneratedMapping mapping(mesh.positions);
    const size_t corners = mesh.positions.size() / 3;
    mesh.uvs.resize(corners * 2);
    for (size_t corner = 0; corner < corners; ++corner) {
        mapping.Map(&mesh.positions[corner * 3], mesh.uvs[corner * 2], mesh.uvs[corner * 2 + 1]);
    }
}

void GenerateUVs(IndexedMesh& mesh) {
    const GeneratedMapping mapping(mesh.vertexPositions);
    int32_t nodes = 0;
    for (int32_t node : mesh.triangleNodeIndices) nodes = std::max(nodes, node + 1);
    mesh.nodeUVs.assign(static_cast<size_t>(nodes) * 3, 0.0f);
    for (size_t corner = 0; corner < mesh.triangleNodeIndices.size(); ++corner) {
        const size_t vertex = static_cast<size_t>(mesh.triangleVertexIndices[corner]);
        if (vertex * 3 + 2 >= mesh.vertexPositions.size()) continue;
        double u = 0, v = 0;
        mapping.Map(&mesh.vertexPositions[vertex * 3], u, v);
        float* uv = &mesh.nodeUVs[static_cast<size_t>(mesh.triangleNodeIndices[corner]) * 3];
        uv[0] = static_cast<float>(u);
        uv[1] = static_cast<float>(v);
    }
}

bool WritesOnlyFiniteNumbers(const CornerMesh& mesh, bool normals, bool uvs) {
    return AllFinite(mesh.positions) && (!normals || AllFinite(mesh.normals)) && (!uvs || AllFinite(mesh.uvs));
}

bool WritesOnlyFiniteNumbers(const IndexedMesh& mesh, bool normals, bool uvs) {
    if (!AllFinite(mesh.vertexPositions) || (normals && !AllFinite(mesh.nodeNormals))) return false;
    if (!uvs) return true;
    for (size_t i = 0; i + 1 < mesh.nodeUVs.size(); i += 3) {
        if (!std::isfinite(mesh.nodeUVs[i]) || !std::isfinite(mesh.nodeUVs[i + 1])) return false;
    }
    return true;
}

}  // namespace ostrake
