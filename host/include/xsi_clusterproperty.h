#pragma once
#include <cstdint>
#include <memory>

#include "xsi_arrays.h"
#include "xsi_customproperty.h"

namespace XSI {

namespace host {
struct MeshData;
}

// Values attached to the nodes of a geometry; here a UV projection: u, v and w per node.
class ClusterProperty : public Property {
public:
    ClusterProperty() = default;

    // Values per element (3 for a UV projection); -1 when there is no such property.
    int32_t GetValueSize() const;
    int32_t GetElementCount() const;
    // GetValueSize() values per element, element after element.
    CStatus GetValues(CFloatArray& values) const;

private:
    friend class Material;
    friend class CGeometryAccessor;
    // The node UVs of a mesh, owned with it by the geometry `owner`.
    ClusterProperty(const CRef& owner, std::shared_ptr<const host::MeshData> mesh)
        : Property(owner, mesh != nullptr), mesh_(std::move(mesh)) {}

    std::shared_ptr<const host::MeshData> mesh_;
};

}  // namespace XSI
