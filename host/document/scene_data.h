#pragma once
#include "../standin.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Plain records of the in-memory scene that the builder fills and the host operations read.
namespace XSI::host {

// One key of an animated number: the value at a frame.
struct AnimKey {
    double frame = 0.0;
    double value = 0.0;
};

// A number that may be animated. Between keys the value is interpolated linearly (or steps,
// for integer and boolean values); outside them it holds the nearest key.
struct TimedNumber {
    double constant = 0.0;
    std::vector<AnimKey> keys;

    TimedNumber() = default;
    TimedNumber(double value) : constant(value) {}
    bool IsAnimated() const { return !keys.empty(); }
    double At(double frame, bool step = false) const;
};

// An object's local transformation: scaling, rotation (Euler degrees, XYZ order) and
// translation, or a 4 x 4 matrix given row by row (row vectors, translation in the fourth row).
struct LocalTransform {
    bool isMatrix = false;
    std::array<TimedNumber, 3> scaling{1.0, 1.0, 1.0};
    std::array<TimedNumber, 3> rotation{0.0, 0.0, 0.0};
    std::array<TimedNumber, 3> translation{0.0, 0.0, 0.0};
    std::array<TimedNumber, 16> matrix{1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0,
                                       0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
};

using Vec3 = std::array<double, 3>;

// Polygon mesh in object space. Polygons are stored flat: polygonSizes[p] corners each, their
// vertex indices one after another in polygonVertices. A node is one corner of one polygon,
// numbered polygon by polygon, so node n is polygonVertices[n].
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<int32_t> polygonSizes;
    std::vector<int32_t> polygonVertices;
    std::vector<Vec3> nodeNormals;  // empty, or one per node
    std::vector<Vec3> nodeUVs;      // empty, or one (u, v, w) per node: the material's UV projection
    // Empty, or one red, green, blue, alpha per node: the mesh's "Vertex_Color" property.
    std::vector<std::array<float, 4>> nodeColors;

    size_t NodeCount() const { return polygonVertices.size(); }
};

// Render hairs in object space: strandSizes[s] vertices each, positions one after another.
// `radii` is empty, or holds one radius per position; a vertex without one has the default.
struct HairData {
    static constexpr float kDefaultRadius = 0.2f;

    std::vector<int32_t> strandSizes;
    std::vector<std::array<float, 3>> positions;
    std::vector<float> radii;
};

// One ICE attribute of a point cloud. A constant array holds one element that every index reads.
struct IceAttribute {
    enum class Kind { Float, Vector3, Integer, Boolean };
    std::string name;
    Kind kind = Kind::Float;
    bool constant = false;
    std::vector<float> values;  // Vector3: three per element

    size_t Width() const { return kind == Kind::Vector3 ? 3 : 1; }
    size_t StoredCount() const { return values.size() / Width(); }
};

struct PointCloudData {
    std::vector<IceAttribute> attributes;

    // The number of points: the element count of the attributes that are not constant (a cloud
    // whose attributes are all constant has none).
    size_t PointCount() const {
        for (const IceAttribute& attribute : attributes) {
            if (!attribute.constant) return attribute.StoredCount();
        }
        return 0;
    }
};

}  // namespace XSI::host
