#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "xsi_arrays.h"
#include "xsi_clusterproperty.h"

namespace XSI {

namespace host {
struct TriangulatedMesh;
}

// The stage of an object's construction that a geometry accessor reads.
enum siConstructionMode {
    siConstructionModeModeling = 0,
    siConstructionModePrimaryShape = 1,
    siConstructionModeSecondaryShape = 2,
    siConstructionModeAnimation = 3,
    siConstructionModeDefault = 4,
};

enum siSubdivisionRuleType {
    siCatmullClark = 0,
};

// A polygon mesh as a renderer takes it: subdivided, triangulated, with per-node normals and
// UVs. Vertices and nodes are those of the subdivided mesh; a node is one corner of one of its
// polygons, numbered polygon by polygon.
class CGeometryAccessor {
public:
    CGeometryAccessor() = default;

    bool IsValid() const { return data_ != nullptr; }
    int32_t GetVertexCount() const;
    int32_t GetNodeCount() const;
    int32_t GetTriangleCount() const;
    // Three doubles per vertex, in the object's own space.
    CStatus GetVertexPositions(CDoubleArray& positions) const;
    // Three floats per node.
    CStatus GetNodeNormals(CFloatArray& normals) const;
    // Three vertex indices per triangle, 0-based.
    CStatus GetTriangleVertexIndices(CLongArray& indices) const;
    // Three node indices per triangle, 0-based.
    CStatus GetTriangleNodeIndices(CLongArray& indices) const;
    // The mesh's UV sets, subdivided with it (the stand-in's meshes hold at most one).
    std::vector<ClusterProperty> GetUVs() const;
    // The mesh's vertex colour properties ("Vertex_Color"), subdivided with it (at most one).
    std::vector<ClusterProperty> GetVertexColors() const;

private:
    friend class PolygonMesh;
    CGeometryAccessor(const CRef& primitive, std::shared_ptr<const host::TriangulatedMesh> data)
        : primitive_(primitive), data_(std::move(data)) {}

    CRef primitive_;
    std::shared_ptr<const host::TriangulatedMesh> data_;
};

}  // namespace XSI
