#pragma once
#include <cstdint>
#include <memory>

#include "xsi_arrays.h"
#include "xsi_customproperty.h"

namespace XSI {

namespace host {
struct MeshData;
}

// Values attached to the nodes of a geometry: a UV projection (u, v and w per node) or the
// vertex colours "Vertex_Color" (red, green, blue and alpha per node).
class ClusterProperty : public Property {
public:
    ClusterProperty() = default;

    // "Vertex_Color" for the vertex colours; the UV projection has the geometry's name.
    CString GetName() const;
    // Values per element (3 for a UV projection, 4 for vertex colours); -1 when there is no such
    // property.
    int32_t GetValueSize() const;
    int32_t GetElementCount() const;
    // GetValueSize() values per element, element after element.
    CStatus GetValues(CFloatArray& values) const;

private:
    friend class Material;
    friend class CGeometryAccessor;
    enum class Kind { kUVs, kColors };
    // The node UVs or colours of a mesh, owned with it by the geometry `owner`.
    ClusterProperty(const CRef& owner, std::shared_ptr<const host::MeshData> mesh, Kind kind = Kind::kUVs)
        : Property(owner, mesh != nullptr), mesh_(std::move(mesh)), kind_(kind) {}

    std::shared_ptr<const host::MeshData> mesh_;
    Kind kind_ = Kind::kUVs;
};

}  // namespace XSI
