#pragma once
#include <cmath>

#include "document/scene_data.h"

// Small meshes that tests of the host's geometry and of the mesh export share.
namespace ostrake::testing {

// A cube from -1 to 1, six quads wound outwards; optionally each face mapped to the unit square.
inline XSI::host::MeshData CubeMesh(bool withUVs = false) {
    XSI::host::MeshData mesh;
    mesh.positions = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    mesh.polygonSizes = {4, 4, 4, 4, 4, 4};
    mesh.polygonVertices = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 3, 7, 6, 2, 0, 4, 7, 3, 1, 2, 6, 5};
    if (withUVs) {
        for (int face = 0; face < 6; ++face) mesh.nodeUVs.insert(mesh.nodeUVs.end(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    }
    return mesh;
}

// The unit square in the XY plane, facing +Z, as one quad.
inline XSI::host::MeshData QuadMesh() {
    XSI::host::MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.polygonSizes = {4};
    mesh.polygonVertices = {0, 1, 2, 3};
    return mesh;
}

// A wavy sheet of n x n quads, optionally with UVs; its normals are the host's.
inline XSI::host::MeshData WavySheet(int n, bool withUVs) {
    XSI::host::MeshData mesh;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            mesh.positions.push_back({i * 0.1, j * 0.07, 0.05 * std::sin(i * 0.7) * std::cos(j * 0.3)});
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            mesh.polygonSizes.push_back(4);
            for (int v : {j * (n + 1) + i, j * (n + 1) + i + 1, (j + 1) * (n + 1) + i + 1, (j + 1) * (n + 1) + i}) {
                mesh.polygonVertices.push_back(v);
                if (!withUVs) continue;
                mesh.nodeUVs.push_back({static_cast<double>(v % (n + 1)) / n, static_cast<double>(v / (n + 1)) / n, 0});
            }
        }
    }
    return mesh;
}

}  // namespace ostrake::testing
