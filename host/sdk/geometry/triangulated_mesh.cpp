/*
 * Turns a mesh into one shared record of triangles and node normals. Triangulation runs first and
 * normals follow only if it finished and the mesh has none, both under the same cancel watch.
 */
#include "sdk/geometry/triangulated_mesh.h"

#include "document/cancel_watch.h"
#include "sdk/geometry/node_normals.h"
#include "sdk/geometry/polygon_math.h"
#include "sdk/geometry/triangulation.h"

namespace XSI::host {

std::shared_ptr<const TriangulatedMesh> Triangulate(std::shared_ptr<const MeshData> mesh, double discontinuityDegrees) {
    auto triangulated = std::make_shared<TriangulatedMesh>();
    // Even this empty record points to a mesh, so readers can follow `mesh` without a null check.
    if (!mesh || !IsWellFormed(*mesh)) {
        triangulated->mesh = std::make_shared<const MeshData>();
        return triangulated;
    }
    CancelWatch cancel;
    bool complete = TriangulateMesh(mesh->positions, mesh->polygonSizes, mesh->polygonVertices,
                                    triangulated->triangleNodes, cancel);
    if (complete && mesh->nodeNormals.empty()) {
        complete = ComputeNodeNormals(mesh->positions, mesh->polygonSizes, mesh->polygonVertices, discontinuityDegrees,
                                      triangulated->computedNormals, cancel);
    }
    if (!complete) {
        // A new record is made here so that finished triangles are not handed out beside an empty
        // mesh.
        auto cancelled = std::make_shared<TriangulatedMesh>();
        cancelled->mesh = std::make_shared<const MeshData>();
        cancelled->complete = false;
        return cancelled;
    }
    triangulated->mesh = std::move(mesh);
    return triangulated;
}

}  // namespace XSI::host
