#pragma once
#include "../../standin.h"
// A polygon mesh with its triangles and node normals, as the host hands it to triangle
// arrays and geometry accessors. Host-internal.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/scene_data.h"

namespace XSI::host {

struct TriangulatedMesh {
    std::shared_ptr<const MeshData> mesh;
    std::vector<int32_t> triangleNodes;  // three nodes per triangle
    std::vector<Vec3> computedNormals;   // one per node when the mesh carries none
    // False when the command was cancelled meanwhile: the record then holds an empty mesh and
    // is not kept for later readers.
    bool complete = true;

    size_t TriangleCount() const { return triangleNodes.size() / 3; }
    int32_t VertexOf(int32_t node) const { return mesh->polygonVertices[static_cast<size_t>(node)]; }
    const Vec3& NormalOf(int32_t node) const {
        const std::vector<Vec3>& normals = computedNormals.empty() ? mesh->nodeNormals : computedNormals;
        return normals[static_cast<size_t>(node)];
    }
};

// Triangulates a mesh and computes its node normals when it carries none, split at the
// discontinuity angle. A mesh that is missing or not well formed gives no triangles; so does
// one whose triangulation is cancelled from outside (Ctrl-C, SIGTERM), marked not complete.
std::shared_ptr<const TriangulatedMesh> Triangulate(std::shared_ptr<const MeshData> mesh, double discontinuityDegrees);

}  // namespace XSI::host
