// The host's triangulation and node normals on large inputs: the cut of a polygon does not
// depend on how the corners near an ear are found, and a vertex of tens of thousands of
// polygons is handled like any other.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

#include "builder/scene_builder.h"
#include "xsi_geometry.h"
#include "xsi_x3dobject.h"

namespace {

using XSI::host::MeshData;
using XSI::host::ObjectId;
using XSI::host::SceneBuilder;
using XSI::host::Vec3;

XSI::CTriangleRefArray TrianglesOf(SceneBuilder& scene, const MeshData& mesh) {
    const ObjectId object = scene.AddObject(scene.Root(), "mesh", "polymsh");
    scene.SetMesh(object, mesh);
    return XSI::X3DObject(scene.Ref(object)).GetActivePrimitive().GetGeometry().GetTriangles();
}

MeshData OnePolygon(const std::vector<Vec3>& corners) {
    MeshData mesh;
    mesh.positions = corners;
    mesh.polygonSizes = {static_cast<int32_t>(corners.size())};
    mesh.polygonVertices.resize(corners.size());
    std::iota(mesh.polygonVertices.begin(), mesh.polygonVertices.end(), 0);
    return mesh;
}

// Ear clipping as the plain statement of the rule: every remaining corner tested for every
// candidate ear, the ring kept as a list of positions (quadratic, for small polygons only).
std::vector<int32_t> ReferenceEarClip(const std::vector<Vec3>& corners) {
    auto cross = [&](int32_t a, int32_t b, int32_t c) {
        const Vec3 &p = corners[static_cast<size_t>(a)], &q = corners[static_cast<size_t>(b)], &r = corners[static_cast<size_t>(c)];
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    };
    auto same = [&](int32_t a, int32_t b) {
        return corners[static_cast<size_t>(a)][0] == corners[static_cast<size_t>(b)][0] &&
               corners[static_cast<size_t>(a)][1] == corners[static_cast<size_t>(b)][1];
    };
    std::vector<int32_t> ring(corners.size()), triangles;
    std::iota(ring.begin(), ring.end(), 0);
    size_t start = 0;
    while (ring.size() > 3) {
        const size_t n = ring.size();
        size_t cut = start % n;
        for (size_t step = 0; step < n; ++step) {
            const size_t at = (start + step) % n, prev = (at + n - 1) % n, next = (at + 1) % n;
            const int32_t a = ring[prev], b = ring[at], c = ring[next];
            bool ear = cross(a, b, c) > 0.0;
            for (size_t k = 0; ear && k < n; ++k) {
                const int32_t p = ring[k];
                if (k == prev || k == at || k == next || same(p, a) || same(p, b) || same(p, c)) continue;
                if (cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0) ear = false;
            }
            if (ear) {
                cut = at;
                break;
            }
        }
        triangles.insert(triangles.end(), {ring[(cut + n - 1) % n], ring[cut], ring[(cut + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(cut));
        start = cut == 0 ? 0 : cut - 1;
    }
    triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return triangles;
}

// A star of `count` corners counter-clockwise in the XY plane, each at its own random radius,
// the inner corners (every second one) reflex.
std::vector<Vec3> RandomStar(size_t count, std::mt19937& random, bool onAGrid) {
    std::uniform_real_distribution<double> inner(0.15, 0.4), outer(0.6, 1.0);
    std::vector<Vec3> corners;
    for (size_t k = 0; k < count; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(count);
        double r = k % 2 ? inner(random) : outer(random), x = r * std::cos(angle), y = r * std::sin(angle);
        // Coordinates on a coarse grid give corners on the sides of candidate ears and repeated places.
        if (onAGrid) x = std::round(x * 8) / 8, y = std::round(y * 8) / 8;
        corners.push_back({x, y, 0});
    }
    return corners;
}

std::vector<int32_t> NodesOf(const XSI::CTriangleRefArray& triangles) {
    std::vector<int32_t> nodes;
    for (int t = 0; t < triangles.GetCount(); ++t) {
        const XSI::CTriangleVertexRefArray points = triangles.GetItem(t).GetPoints();
        for (int k = 0; k < 3; ++k) nodes.push_back(points.GetItem(k).GetIndex());
    }
    return nodes;
}

TEST(LargeGeometryTest, ConcavePolygonsAreCutAsThePlainRuleCutsThem) {
    std::mt19937 random(16);
    for (int trial = 0; trial < 300; ++trial) {
        const std::vector<Vec3> corners = RandomStar(8 + static_cast<size_t>(trial % 60), random, trial % 3 == 0);
        SceneBuilder scene;
        EXPECT_EQ(NodesOf(TrianglesOf(scene, OnePolygon(corners))), ReferenceEarClip(corners)) << "trial " << trial;
    }
}

TEST(LargeGeometryTest, APolygonOfAHundredThousandCornersIsCoveredExactly) {
    std::mt19937 random(7);
    const std::vector<Vec3> corners = RandomStar(100000, random, false);
    SceneBuilder scene;
    const XSI::CTriangleRefArray triangles = TrianglesOf(scene, OnePolygon(corners));
    ASSERT_EQ(triangles.GetCount(), 100000 - 2);
    double polygonArea = 0.0, triangleArea = 0.0;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Vec3 &a = corners[k], &b = corners[(k + 1) % corners.size()];
        polygonArea += (a[0] * b[1] - b[0] * a[1]) / 2;
    }
    const std::vector<int32_t> nodes = NodesOf(triangles);
    for (size_t t = 0; t < nodes.size(); t += 3) {
        const Vec3 &a = corners[static_cast<size_t>(nodes[t])], &b = corners[static_cast<size_t>(nodes[t + 1])],
                   &c = corners[static_cast<size_t>(nodes[t + 2])];
        const double turn = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        ASSERT_GE(turn, 0.0) << "triangle " << t / 3;
        triangleArea += turn / 2;
    }
    EXPECT_NEAR(triangleArea, polygonArea, 1e-9 * polygonArea);
}

// A fan of 40,000 triangles around one vertex: flat, every node faces up; as the tip of a cone,
// whose neighbouring faces meet at far less than the discontinuity angle, every node of the tip
// takes the cone's axis.
TEST(LargeGeometryTest, AVertexOfFortyThousandTrianglesGetsItsNormals) {
    for (double height : {0.0, 0.5}) {
        const int count = 40000;
        MeshData fan;
        fan.positions.push_back({0, 0, height});
        for (int k = 0; k < count; ++k) {
            const double angle = 2 * std::numbers::pi * k / count;
            fan.positions.push_back({std::cos(angle), std::sin(angle), 0});
        }
        for (int k = 0; k < count; ++k) {
            fan.polygonSizes.push_back(3);
            fan.polygonVertices.insert(fan.polygonVertices.end(), {0, 1 + k, 1 + (k + 1) % count});
        }
        SceneBuilder scene;
        const XSI::CTriangleRefArray triangles = TrianglesOf(scene, fan);
        ASSERT_EQ(triangles.GetCount(), count);
        for (int t = 0; t < count; t += 997) {
            const XSI::MATH::CVector3 tip = triangles.GetItem(t).GetPoints().GetItem(0).GetNormal();
            EXPECT_NEAR(tip.GetX(), 0.0, 1e-9) << "height " << height << ", triangle " << t;
            EXPECT_NEAR(tip.GetY(), 0.0, 1e-9);
            EXPECT_NEAR(tip.GetZ(), 1.0, 1e-9);
        }
    }
}

}  // namespace
