/*
 * Makes texture coordinates by projecting positions onto two axes of their bounding box. A mapping
 * is used in order: Include for the positions, Fix to choose the axes, then Map, which only reads.
 * Corner pieces take a mapping that is fixed already, so that several can share one box; for an
 * indexed mesh GenerateNodeUVs builds its own.
 */
#include "geometry/generated_uvs.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "plugin/state/messages.h"

namespace ostrake {

bool GeneratesUVs(bool hasUVs, const MeshSideFile& file) {
    if (hasUVs || file.anisotropicMaterial.empty()) return false;
    Log("Mesh " + file.meshName + ": material " + file.anisotropicMaterial +
            " is anisotropic and the mesh has no texture coordinates; generated ones are written",
        XSI::siWarningMsg);
    return true;
}

GeneratedMapping::GeneratedMapping() {
    for (int axis = 0; axis < 3; ++axis) {
        // The box starts inside out, so the first position sets both bounds.
        low_[axis] = std::numeric_limits<double>::infinity();
        high_[axis] = -low_[axis];
        extent_[axis] = 0.0;
    }
}

void GeneratedMapping::Include(std::span<const double> positions) {
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        for (int axis = 0; axis < 3; ++axis) {
            low_[axis] = std::min(low_[axis], positions[i + static_cast<size_t>(axis)]);
            high_[axis] = std::max(high_[axis], positions[i + static_cast<size_t>(axis)]);
        }
    }
}

void GeneratedMapping::Fix() {
    // An axis without width, or a box without positions, gets extent 0, for which Scaled returns 0
    // instead of dividing.
    for (int axis = 0; axis < 3; ++axis) extent_[axis] = high_[axis] > low_[axis] ? high_[axis] - low_[axis] : 0.0;
    std::array<int, 3> axes = {0, 1, 2};
    // Sides of 2, 5 and 5 sort to y, z, x, so u runs along y and v along z; the stable sort keeps
    // axis order between equals.
    std::stable_sort(axes.begin(), axes.end(), [&](int a, int b) { return extent_[a] > extent_[b]; });
    u_ = axes[0];
    v_ = axes[1];
}

void GeneratedMapping::Map(const double* position, double& u, double& v) const {
    u = Scaled(position, u_);
    v = Scaled(position, v_);
}

void GenerateCornerUVs(const GeneratedMapping& mapping, CornerMesh& piece) {
    piece.uvs.resize(piece.positions.size() / 3 * 2);
    for (size_t corner = 0; corner * 3 < piece.positions.size(); ++corner) {
        mapping.Map(&piece.positions[corner * 3], piece.uvs[corner * 2], piece.uvs[corner * 2 + 1]);
    }
}

void GenerateNodeUVs(std::span<const double> positions, int32_t vertexCount, const int32_t* cornerVertices,
                     const int32_t* cornerNodes, size_t corners, XSI::CFloatArray& uvs) {
    GeneratedMapping mapping;
    mapping.Include(positions);
    mapping.Fix();
    int32_t nodes = 0;
    // The node count is the highest index used plus one; unused indices below it keep vertex -1
    // and get (0, 0).
    for (size_t corner = 0; corner < corners; ++corner) nodes = std::max(nodes, cornerNodes[corner] + 1);
    std::vector<int32_t> vertexOfNode(static_cast<size_t>(nodes), -1);
    for (size_t corner = 0; corner < corners; ++corner) {
        // Where several corners use a node, the last one's vertex stands.
        vertexOfNode[static_cast<size_t>(cornerNodes[corner])] = cornerVertices[corner];
    }
    uvs.Resize(nodes * 2);
    float* uv = uvs.GetArray();
    for (size_t node = 0; node < vertexOfNode.size(); ++node, uv += 2) {
        const int32_t vertex = vertexOfNode[node];
        double u = 0, v = 0;
        if (vertex >= 0 && vertex < vertexCount) mapping.Map(&positions[static_cast<size_t>(vertex) * 3], u, v);
        uv[0] = static_cast<float>(u);
        uv[1] = static_cast<float>(v);
    }
}

}  // namespace ostrake
