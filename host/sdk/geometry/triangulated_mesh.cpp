#include "sdk/geometry/triangulated_mesh.h"

#include "sdk/geometry/node_normals.h"
#include "sdk/geometry/polygon_math.h"
#include "sdk/geometry/triangulation.h"

namespace XSI::host {

std::shared_ptr<const TriangulatedMesh> Triangulate(std::shared_ptr<const MeshData> mesh, double discontinuityDegrees) {
    auto triangulated = std::make_shared<TriangulatedMesh>();
    if (!mesh || !IsWellFormed(*mesh)) {
        triangulated->mesh = std::make_shared<const MeshData>();
        return triangulated;
    }
    triangulated->triangleNodes = TriangulateMesh(mesh->positions, mesh->polygonSizes, mesh->polygonVertices);
    if (mesh->nodeNormals.empty()) {
        triangulated->computedNormals =
            ComputeNodeNormals(mesh->positions, mesh->polygonSizes, mesh->polygonVertices, discontinuityDegrees);
    }
    triangulated->mesh = std::move(mesh);
    return triangulated;
}

}  // namespace XSI::host
