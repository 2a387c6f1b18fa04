#pragma once
#include <cstdint>
#include <vector>

namespace ostrake {

// A mesh in triangle form, or a piece of one: the host's triangulation corner by corner, T
// triangles owning corners 3t, 3t+1 and 3t+2. Corners are not shared. Positions and normals are
// in world space; normals and UVs are filled only when they are written.
struct CornerMesh {
    std::vector<double> positions;  // 3 per corner
    std::vector<double> normals;    // 3 per corner, or empty
    std::vector<double> uvs;        // u, v per corner, or empty
    std::vector<double> colors;     // red, green, blue per corner, or empty
    int32_t triangleCount = 0;
};

}  // namespace ostrake
