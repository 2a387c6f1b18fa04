#include "sdk/geometry/node_normals.h"

#include <cmath>
#include <numbers>

#include "sdk/geometry/polygon_math.h"

namespace XSI::host {

std::vector<Vec3> ComputeNodeNormals(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygonSizes,
                                     const std::vector<int32_t>& polygonVertices, double discontinuityDegrees) {
    const size_t polygonCount = polygonSizes.size();
    std::vector<Vec3> weighted(polygonCount), unit(polygonCount);
    std::vector<int32_t> polygonOfNode(polygonVertices.size());
    for (size_t p = 0, node = 0; p < polygonCount; ++p) {
        const int32_t size = polygonSizes[p];
        weighted[p] = PolygonNormal(positions, polygonVertices.data() + node, size);
        unit[p] = Normalized(weighted[p]);
        for (int32_t k = 0; k < size; ++k) polygonOfNode[node++] = static_cast<int32_t>(p);
    }

    // The polygons around each vertex, as offsets into one list.
    std::vector<int32_t> start(positions.size() + 1, 0);
    for (int32_t vertex : polygonVertices) ++start[static_cast<size_t>(vertex) + 1];
    for (size_t v = 0; v < positions.size(); ++v) start[v + 1] += start[v];
    std::vector<int32_t> around(polygonVertices.size());
    std::vector<int32_t> filled(start.begin(), start.end() - 1);
    for (size_t node = 0; node < polygonVertices.size(); ++node) {
        around[static_cast<size_t>(filled[static_cast<size_t>(polygonVertices[node])]++)] = polygonOfNode[node];
    }

    const double smoothest = std::cos(std::fmin(discontinuityDegrees, 180.0) * std::numbers::pi / 180.0);
    std::vector<Vec3> normals(polygonVertices.size());
    for (size_t node = 0; node < polygonVertices.size(); ++node) {
        const size_t vertex = static_cast<size_t>(polygonVertices[node]);
        const Vec3& own = unit[static_cast<size_t>(polygonOfNode[node])];
        Vec3 sum{0.0, 0.0, 0.0};
        for (int32_t k = start[vertex]; k < start[vertex + 1]; ++k) {
            const size_t other = static_cast<size_t>(around[static_cast<size_t>(k)]);
            if (discontinuityDegrees >= 180.0 || Dot(own, unit[other]) >= smoothest - 1e-12) sum = Add(sum, weighted[other]);
        }
        const Vec3 normal = Normalized(sum);
        normals[node] = Length(normal) > 0.0 ? normal : own;
    }
    return normals;
}

}  // namespace XSI::host
