#pragma once
#include <cstdint>
#include <vector>

namespace ostrake {

// A mesh in triangle form: the host's triangulation corner by corner, T triangles owning
// corners 3t, 3t+1 and 3t+2. Corners are not shared. Positions and normals are in world space;
// normals and UVs are filled only when they are written.
struct CornerMesh {
    std::vector<double> positions;  // 3 per corner
    std::vector<double> normals;    // 3 per corner, or empty
    std::vector<double> uvs;        // u, v per corner, or empty
    int32_t triangleCount = 0;
};

// A mesh in indexed form, from the host's geometry accessor: vertices, and per node (one corner
// of one polygon of the subdivided mesh) a normal and a UV; triangles index both.
struct IndexedMesh {
    std::vector<double> vertexPositions;       // 3 per vertex, world space
    std::vector<float> nodeNormals;            // 3 per node, world space, or empty
    std::vector<float> nodeUVs;                // u, v, w per node, or empty
    std::vector<int32_t> triangleVertexIndices;  // 3 per triangle, 0-based
    std::vector<int32_t> triangleNodeIndices;    // 3 per triangle, 0-based
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
};

}  // namespace ostrake
