#include "xsi_clusterproperty.h"

#include "document/scene_data.h"

namespace XSI {

int32_t ClusterProperty::GetValueSize() const { return mesh_ ? 3 : -1; }

int32_t ClusterProperty::GetElementCount() const { return mesh_ ? static_cast<int32_t>(mesh_->nodeUVs.size()) : 0; }

CStatus ClusterProperty::GetValues(CFloatArray& values) const {
    if (!mesh_) return CStatus::Fail;
    std::vector<float> flat;
    flat.reserve(mesh_->nodeUVs.size() * 3);
    for (const host::Vec3& uvw : mesh_->nodeUVs) {
        for (double component : uvw) flat.push_back(static_cast<float>(component));
    }
    values.Assign(std::move(flat));
    return CStatus::OK;
}

}  // namespace XSI
