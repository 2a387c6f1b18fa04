/*
 * Presents a mesh's node colors or UVs as a flat list of floats. The kind chosen for the property
 * decides which array is read and how many floats make up one element, so size, count and values
 * have to agree on it.
 */
#include "xsi_clusterproperty.h"

#include "document/scene_data.h"

namespace XSI {

CString ClusterProperty::GetName() const { return kind_ == Kind::kColors && mesh_ ? CString("Vertex_Color") : Property::GetName(); }

int32_t ClusterProperty::GetValueSize() const {
    if (!mesh_) return -1;
    return kind_ == Kind::kColors ? 4 : 3;
}

int32_t ClusterProperty::GetElementCount() const {
    if (!mesh_) return 0;
    // Elements are polygon corners, not mesh points.
    return static_cast<int32_t>(kind_ == Kind::kColors ? mesh_->nodeColors.size() : mesh_->nodeUVs.size());
}

CStatus ClusterProperty::GetValues(CFloatArray& values) const {
    if (!mesh_) return CStatus::Fail;
    std::vector<float> flat;
    if (kind_ == Kind::kColors) {
        flat.reserve(mesh_->nodeColors.size() * 4);
        for (const std::array<float, 4>& color : mesh_->nodeColors) flat.insert(flat.end(), color.begin(), color.end());
    } else {
        // The third UV component is kept: two nodes give six floats, where two colors give eight.
        flat.reserve(mesh_->nodeUVs.size() * 3);
        for (const host::Vec3& uvw : mesh_->nodeUVs) {
            for (double component : uvw) flat.push_back(static_cast<float>(component));
        }
    }
    values.Assign(std::move(flat));
    return CStatus::OK;
}

}  // namespace XSI
