/*
 * Checks that a mesh's sizes, vertex numbers and per-node arrays agree, so that code can index one
 * by another.
 */
#include "sdk/geometry/polygon_math.h"

namespace XSI::host {

bool IsWellFormed(const MeshData& mesh) {
    size_t nodes = 0;
    for (int32_t size : mesh.polygonSizes) {
        if (size < 3) return false;
        nodes += static_cast<size_t>(size);
    }
    // Sizes 3 and 4 need exactly seven vertex entries; otherwise a walk polygon by polygon would
    // leave the array or miss its end.
    if (nodes != mesh.polygonVertices.size()) return false;
    for (int32_t vertex : mesh.polygonVertices) {
        if (vertex < 0 || static_cast<size_t>(vertex) >= mesh.positions.size()) return false;
    }
    const bool normalsFit = mesh.nodeNormals.empty() || mesh.nodeNormals.size() == nodes;
    const bool uvsFit = mesh.nodeUVs.empty() || mesh.nodeUVs.size() == nodes;
    const bool colorsFit = mesh.nodeColors.empty() || mesh.nodeColors.size() == nodes;
    return normalsFit && uvsFit && colorsFit;
}

}  // namespace XSI::host
