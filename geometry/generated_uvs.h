#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "geometry/mesh_records.h"
#include "geometry/mesh_side_file.h"
#include "xsi_arrays.h"

namespace ostrake {

// The renderer refuses an anisotropic material on a mesh without texture coordinates: such a
// mesh gets generated ones, with a warning naming the mesh and the material. Whether the mesh
// writes generated UVs.
bool GeneratesUVs(bool hasUVs, const MeshSideFile& file);

// Generated texture coordinates: each world position's two coordinates across the two longest
// sides of the mesh's bounding box (the longer gives u; x before y before z where sides are
// equal), scaled to 0..1. The box is taken from every position the mesh writes (Include), then
// the mapping is fixed (Fix).
class GeneratedMapping {
public:
    GeneratedMapping();
    void Include(std::span<const double> positions);
    void Fix();
    void Map(const double* position, double& u, double& v) const;

private:
    double Scaled(const double* position, int axis) const {
        return extent_[axis] > 0.0 ? (position[axis] - low_[axis]) / extent_[axis] : 0.0;
    }
    double low_[3], high_[3], extent_[3];
    int u_ = 0, v_ = 1;
};

// A piece of corners gets the UVs of its positions.
void GenerateCornerUVs(const GeneratedMapping& mapping, CornerMesh& piece);

// The UVs of the nodes of an indexed mesh, u and v a node, each from the vertex of a corner that
// uses it; (0, 0) for a node that no triangle uses.
void GenerateNodeUVs(std::span<const double> positions, int32_t vertexCount, const int32_t* cornerVertices,
                     const int32_t* cornerNodes, size_t corners, XSI::CFloatArray& uvs);

}  // namespace ostrake
