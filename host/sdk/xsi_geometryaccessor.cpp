/*
 * Copies a triangulated mesh out into flat SDK arrays. Positions come per mesh vertex and normals
 * per node, and triangle corners can be read as indices into either set. Without mesh data the
 * counts are zero, the array getters fail and leave their argument as it was, and the property
 * lists are empty.
 */
#include "xsi_geometryaccessor.h"

#include "sdk/geometry/triangulated_mesh.h"

namespace XSI {
using namespace host;

int32_t CGeometryAccessor::GetVertexCount() const {
    return data_ ? static_cast<int32_t>(data_->mesh->positions.size()) : 0;
}

int32_t CGeometryAccessor::GetNodeCount() const { return data_ ? static_cast<int32_t>(data_->mesh->NodeCount()) : 0; }

int32_t CGeometryAccessor::GetTriangleCount() const { return data_ ? static_cast<int32_t>(data_->TriangleCount()) : 0; }

CStatus CGeometryAccessor::GetVertexPositions(CDoubleArray& positions) const {
    if (!data_) return CStatus::Fail;
    std::vector<double> values;
    values.reserve(data_->mesh->positions.size() * 3);
    // Vertex v occupies entries 3 * v to 3 * v + 2, which is the layout the indices from
    // GetTriangleVertexIndices address.
    for (const Vec3& p : data_->mesh->positions) values.insert(values.end(), p.begin(), p.end());
    positions.Assign(std::move(values));
    return CStatus::OK;
}

CStatus CGeometryAccessor::GetNodeNormals(CFloatArray& normals) const {
    if (!data_) return CStatus::Fail;
    const int32_t nodes = GetNodeCount();
    std::vector<float> values;
    values.reserve(static_cast<size_t>(nodes) * 3);
    for (int32_t node = 0; node < nodes; ++node) {
        const Vec3& n = data_->NormalOf(node);
        // Normals are held in double precision and narrowed here, while positions stay double.
        for (double component : n) values.push_back(static_cast<float>(component));
    }
    normals.Assign(std::move(values));
    return CStatus::OK;
}

CStatus CGeometryAccessor::GetTriangleVertexIndices(CLongArray& indices) const {
    if (!data_) return CStatus::Fail;
    std::vector<int32_t> values(data_->triangleNodes.size());
    // Entry k describes the same triangle corner as entry k of GetTriangleNodeIndices, so a caller
    // can walk both arrays with one index.
    for (size_t k = 0; k < values.size(); ++k) values[k] = data_->VertexOf(data_->triangleNodes[k]);
    indices.Assign(std::move(values));
    return CStatus::OK;
}

CStatus CGeometryAccessor::GetTriangleNodeIndices(CLongArray& indices) const {
    if (!data_) return CStatus::Fail;
    indices.Assign(data_->triangleNodes);
    return CStatus::OK;
}

std::vector<ClusterProperty> CGeometryAccessor::GetUVs() const {
    // A mesh without UVs yields an empty list, so a caller never gets a property with nothing
    // behind it.
    if (!data_ || data_->mesh->nodeUVs.empty()) return {};
    return {ClusterProperty(primitive_, data_->mesh)};
}

std::vector<ClusterProperty> CGeometryAccessor::GetVertexColors() const {
    if (!data_ || data_->mesh->nodeColors.empty()) return {};
    return {ClusterProperty(primitive_, data_->mesh, ClusterProperty::Kind::kColors)};
}

}  // namespace XSI
