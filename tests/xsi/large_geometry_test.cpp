// The host's triangulation and node normals on large inputs: the cut of a polygon does not
// depend on how the corners near an ear are found, a polygon too large for ear clipping is cut
// by the sweep exactly, whatever its shape, and a vertex of tens of thousands of polygons is
// handled like any other.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

#include "builder/scene_builder.h"
#include "document/progress_state.h"
#include "sdk/geometry/subdivision.h"
#include "sdk/geometry/sweep_triangulation.h"
#include "sdk/geometry/triangulation.h"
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

// Up to the largest polygon that ear clipping cuts, the cut is the plain rule's, corner for corner.
TEST(LargeGeometryTest, ConcavePolygonsAreCutAsThePlainRuleCutsThem) {
    std::mt19937 random(16);
    const int sizes = XSI::host::kLargestEarClippedPolygon - 8 + 1;
    for (int trial = 0; trial < 600; ++trial) {
        const std::vector<Vec3> corners = RandomStar(8 + static_cast<size_t>(trial % sizes), random, trial % 3 == 0);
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

// Polygons of every kind past the size of ear clipping: stars, spirals and combs (many reflex
// corners), level edges by the hundred (skylines on whole numbers), straight runs, a hole joined
// by a slit of two edges along each other, needles and repeated corners. Each is cut by the
// sweep itself (not the fallback) into n - 2 triangles that keep its winding and cover exactly
// its area.
std::vector<Vec3> Ring(const std::vector<std::array<double, 2>>& points) {
    std::vector<Vec3> corners;
    for (const auto& [x, y] : points) corners.push_back({x, y, 0});
    return corners;
}

std::vector<Vec3> Skyline(int columns, std::mt19937& random, bool bothSides) {
    std::uniform_int_distribution<int> height(1, 6);
    std::vector<std::array<double, 2>> points{{0, 0}};
    for (int x = 0; bothSides && x < columns; ++x) {
        const double y = -height(random);
        points.insert(points.end(), {{double(x), y}, {double(x + 1), y}});
    }
    points.push_back({double(columns), 0});
    for (int x = columns; x > 0; --x) {
        const double y = height(random);
        points.insert(points.end(), {{double(x), y}, {double(x - 1), y}});
    }
    return Ring(points);
}

std::vector<Vec3> Spiral(int steps) {
    std::vector<std::array<double, 2>> outer, inner;
    for (int k = 0; k < steps; ++k) {
        const double t = 0.05 * k, r = 1 + t;
        inner.push_back({r * std::cos(t), r * std::sin(t)});
        outer.push_back({(r + 0.5) * std::cos(t), (r + 0.5) * std::sin(t)});
    }
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    return Ring(outer);
}

std::vector<Vec3> Comb(int teeth) {
    std::vector<std::array<double, 2>> points{{0, 0}, {double(teeth), 0}};
    for (int t = teeth; t > 0; --t) points.insert(points.end(), {{double(t), 2}, {t - 0.5, 2}, {t - 0.5, 1}, {t - 1.0, 1}});
    points.back() = {0, 2};
    return Ring(points);
}

// A disc with a round hole, joined by a slit from the first corner of each (counter-clockwise
// outside, clockwise around the hole); a needle of three corners on the outside; corners repeated.
std::vector<Vec3> SlitDisc(int outside, int hole) {
    std::vector<std::array<double, 2>> points;
    for (int k = 0; k < outside; ++k) {
        const double a = 2 * std::numbers::pi * k / outside;
        points.push_back({std::cos(a), std::sin(a)});
        if (k == outside / 2) points.insert(points.end(), {{std::cos(a) * 2, std::sin(a) * 2}, {std::cos(a), std::sin(a)}});
        if (k % 50 == 7) points.push_back(points.back());
    }
    points.push_back(points.front());
    for (int k = 0; k <= hole; ++k) {
        const double a = -2 * std::numbers::pi * k / hole;
        points.push_back({0.5 * std::cos(a), 0.5 * std::sin(a)});
    }
    return Ring(points);
}

std::vector<Vec3> StraightSides(int perSide) {
    std::vector<std::array<double, 2>> points;
    const std::array<std::array<double, 2>, 5> outline{{{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}};
    for (size_t s = 0; s < outline.size(); ++s) {
        const auto& [x0, y0] = outline[s];
        const auto& [x1, y1] = outline[(s + 1) % outline.size()];
        for (int i = 0; i < perSide; ++i) points.push_back({x0 + (x1 - x0) * i / perSide, y0 + (y1 - y0) * i / perSide});
    }
    return Ring(points);
}

double TwiceArea(const std::vector<Vec3>& corners) {
    double area = 0.0;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Vec3 &a = corners[k], &b = corners[(k + 1) % corners.size()];
        area += a[0] * b[1] - b[0] * a[1];
    }
    return area;
}

TEST(LargeGeometryTest, LargePolygonsOfEveryShapeAreCutByTheSweepExactly) {
    std::mt19937 random(11);
    const struct {
        const char* label;
        std::vector<Vec3> corners;
    } cases[] = {
        {"star", RandomStar(5000, random, false)},
        {"spiral", Spiral(2000)},
        {"comb", Comb(100)},
        {"skyline", Skyline(300, random, false)},
        {"skyline both sides", Skyline(300, random, true)},
        {"straight sides", StraightSides(60)},
        {"slit disc with a needle and repeated corners", SlitDisc(400, 150)},
    };
    for (const auto& c : cases) {
        ASSERT_GT(static_cast<int>(c.corners.size()), XSI::host::kLargestEarClippedPolygon) << c.label;
        std::vector<XSI::host::Point2> points;
        for (const Vec3& p : c.corners) points.push_back({p[0], p[1]});
        std::vector<int32_t> swept;
        XSI::host::CancelWatch cancel;
        EXPECT_TRUE(XSI::host::SweepTriangulate(points, 0, swept, cancel)) << c.label;

        SceneBuilder scene;
        const std::vector<int32_t> nodes = NodesOf(TrianglesOf(scene, OnePolygon(c.corners)));
        EXPECT_EQ(nodes, swept) << c.label;
        ASSERT_EQ(nodes.size(), 3 * (c.corners.size() - 2)) << c.label;
        double twiceArea = 0.0;
        for (size_t t = 0; t < nodes.size(); t += 3) {
            const XSI::host::Point2 &a = points[static_cast<size_t>(nodes[t])], &b = points[static_cast<size_t>(nodes[t + 1])],
                                    &d = points[static_cast<size_t>(nodes[t + 2])];
            const double turn = XSI::host::Cross2(a, b, d);
            ASSERT_GE(turn, 0.0) << c.label << ", triangle " << t / 3;
            twiceArea += turn;
        }
        EXPECT_NEAR(twiceArea, TwiceArea(c.corners), 1e-9 * TwiceArea(c.corners)) << c.label;
    }
}

// A large polygon that crosses itself, which the sweep refuses, still gets n - 2 triangles of its
// corners (clipped by ears within a budget, the rest as a fan).
TEST(LargeGeometryTest, ALargePolygonThatCrossesItselfStillGetsItsTriangles) {
    std::vector<Vec3> bowTies;
    for (int k = 0; k < 400; ++k) {
        const double a = 2 * std::numbers::pi * k / 400;
        const double r = k % 2 ? 0.3 : 1.0;
        bowTies.push_back({r * std::cos(a) + (k % 4 == 1 ? 0.9 : 0.0), r * std::sin(a), 0});
    }
    std::vector<XSI::host::Point2> points;
    for (const Vec3& p : bowTies) points.push_back({p[0], p[1]});
    std::vector<int32_t> swept;
    XSI::host::CancelWatch cancel;
    ASSERT_FALSE(XSI::host::SweepTriangulate(points, 0, swept, cancel));
    EXPECT_TRUE(swept.empty());
    SceneBuilder scene;
    const std::vector<int32_t> nodes = NodesOf(TrianglesOf(scene, OnePolygon(bowTies)));
    ASSERT_EQ(nodes.size(), 3 * (bowTies.size() - 2));
    for (int32_t node : nodes) ASSERT_TRUE(node >= 0 && node < 400);
}

// Cancelled from outside (Ctrl-C, SIGTERM), the triangulation stops: the mesh gives no triangles,
// and what was cut short is not kept, so the mesh triangulates fully once the cancel is over.
TEST(LargeGeometryTest, ACancelledTriangulationGivesNothingAndIsNotKept) {
    std::mt19937 random(3);
    const std::vector<Vec3> star = RandomStar(200000, random, false);
    SceneBuilder scene;
    const ObjectId object = scene.AddObject(scene.Root(), "star", "polymsh");
    scene.SetMesh(object, OnePolygon(star));
    const XSI::Geometry geometry = XSI::X3DObject(scene.Ref(object)).GetActivePrimitive().GetGeometry();
    XSI::host::PressCancelFromOutside();
    EXPECT_EQ(geometry.GetTriangles().GetCount(), 0);
    std::vector<int32_t> triangles;
    XSI::host::CancelWatch cancel;
    EXPECT_FALSE(XSI::host::TriangulateMesh(star, {200000}, OnePolygon(star).polygonVertices, triangles, cancel));
    EXPECT_TRUE(triangles.empty());
    XSI::host::ResetProgress();
    EXPECT_EQ(geometry.GetTriangles().GetCount(), 200000 - 2);
}

// Cancelled from outside, Catmull-Clark subdivision gives an empty mesh at once, whether it
// refines on the calling thread (a few faces) or watches a long refinement from it (over 2^18
// faces at the last level); with UVs too. Once the cancel is over, the same mesh refines fully.
TEST(LargeGeometryTest, ACancelledSubdivisionGivesNothing) {
    MeshData quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.polygonSizes = {4};
    quad.polygonVertices = {0, 1, 2, 3};
    MeshData mapped = quad;
    mapped.nodeUVs = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const struct {
        const char* label;
        const MeshData& mesh;
        int level;
        size_t faces;  // at that level, once not cancelled
    } cases[] = {{"small", quad, 2, 16}, {"watched", quad, 9, size_t(1) << 18}, {"watched with UVs", mapped, 9, size_t(1) << 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        XSI::host::PressCancelFromOutside();
        const MeshData cancelled = XSI::host::SubdivideCatmullClark(c.mesh, c.level);
        XSI::host::ResetProgress();
        EXPECT_TRUE(cancelled.polygonSizes.empty());
        EXPECT_TRUE(cancelled.positions.empty());
        const MeshData refined = XSI::host::SubdivideCatmullClark(c.mesh, c.level);
        EXPECT_EQ(refined.polygonSizes.size(), c.faces);
        EXPECT_EQ(refined.nodeUVs.size(), c.mesh.nodeUVs.empty() ? 0 : 4 * c.faces);
    }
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
