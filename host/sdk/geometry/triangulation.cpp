#include "sdk/geometry/triangulation.h"

#include <cmath>
#include <numeric>

#include "sdk/geometry/polygon_math.h"

namespace XSI::host {
namespace {

struct Point2 {
    double u = 0.0, v = 0.0;
};

double Cross2(const Point2& a, const Point2& b, const Point2& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

bool SamePoint(const Point2& a, const Point2& b) { return a.u == b.u && a.v == b.v; }

// Whether every turn of the polygon goes the way of its normal (collinear corners allowed).
bool IsConvex(const std::vector<Vec3>& positions, const int32_t* vertices, int32_t count, const Vec3& normal) {
    const double normalLength = Length(normal);
    for (int32_t k = 0; k < count; ++k) {
        const Vec3& a = positions[static_cast<size_t>(vertices[k])];
        const Vec3& b = positions[static_cast<size_t>(vertices[(k + 1) % count])];
        const Vec3& c = positions[static_cast<size_t>(vertices[(k + 2) % count])];
        const Vec3 first = Sub(b, a), second = Sub(c, b);
        const double turn = Dot(Cross(first, second), normal);
        if (turn < -1e-12 * Length(first) * Length(second) * normalLength) return false;
    }
    return true;
}

// The corners in the polygon's plane, counter-clockwise: the normal's largest axis dropped.
std::vector<Point2> Project(const std::vector<Vec3>& positions, const int32_t* vertices, int32_t count,
                            const Vec3& normal) {
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(normal[static_cast<size_t>(i)]) > std::fabs(normal[static_cast<size_t>(axis)])) axis = i;
    }
    const size_t first = static_cast<size_t>((axis + 1) % 3), second = static_cast<size_t>((axis + 2) % 3);
    const double flip = normal[static_cast<size_t>(axis)] < 0 ? -1.0 : 1.0;
    std::vector<Point2> points(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const Vec3& p = positions[static_cast<size_t>(vertices[k])];
        points[static_cast<size_t>(k)] = {p[first] * flip, p[second]};
    }
    return points;
}

// An ear: a convex corner whose triangle holds no other remaining corner (corners at the same
// place as one of its own, as where a polygon touches itself, do not count).
bool IsEar(const std::vector<Point2>& points, const std::vector<int32_t>& ring, size_t prev, size_t at, size_t next) {
    const Point2& a = points[static_cast<size_t>(ring[prev])];
    const Point2& b = points[static_cast<size_t>(ring[at])];
    const Point2& c = points[static_cast<size_t>(ring[next])];
    if (Cross2(a, b, c) <= 0.0) return false;
    for (size_t k = 0; k < ring.size(); ++k) {
        if (k == prev || k == at || k == next) continue;
        const Point2& p = points[static_cast<size_t>(ring[k])];
        if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) continue;
        if (Cross2(a, b, p) >= 0.0 && Cross2(b, c, p) >= 0.0 && Cross2(c, a, p) >= 0.0) return false;
    }
    return true;
}

void EarClip(const std::vector<Point2>& points, int32_t firstNode, std::vector<int32_t>& triangles) {
    std::vector<int32_t> ring(points.size());
    std::iota(ring.begin(), ring.end(), 0);
    size_t start = 0;
    auto emit = [&](size_t prev, size_t at, size_t next) {
        triangles.push_back(firstNode + ring[prev]);
        triangles.push_back(firstNode + ring[at]);
        triangles.push_back(firstNode + ring[next]);
    };
    while (ring.size() > 3) {
        const size_t n = ring.size();
        // A polygon that crosses itself may have no ear left; its next corner is cut anyway.
        size_t cut = start % n;
        for (size_t step = 0; step < n; ++step) {
            const size_t at = (start + step) % n;
            if (IsEar(points, ring, (at + n - 1) % n, at, (at + 1) % n)) {
                cut = at;
                break;
            }
        }
        emit((cut + n - 1) % n, cut, (cut + 1) % n);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(cut));
        start = cut == 0 ? 0 : cut - 1;
    }
    emit(0, 1, 2);
}

void TriangulatePolygon(const std::vector<Vec3>& positions, const int32_t* vertices, int32_t count,
                        int32_t firstNode, std::vector<int32_t>& triangles) {
    if (count < 3) return;
    const Vec3 normal = count == 3 ? Vec3{} : PolygonNormal(positions, vertices, count);
    if (count == 3 || Length(normal) == 0.0 || IsConvex(positions, vertices, count, normal)) {
        for (int32_t k = 1; k + 1 < count; ++k) {
            triangles.push_back(firstNode);
            triangles.push_back(firstNode + k);
            triangles.push_back(firstNode + k + 1);
        }
        return;
    }
    EarClip(Project(positions, vertices, count, normal), firstNode, triangles);
}

}  // namespace

std::vector<int32_t> TriangulateMesh(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygonSizes,
                                     const std::vector<int32_t>& polygonVertices) {
    std::vector<int32_t> triangles;
    size_t corners = 0;
    for (int32_t size : polygonSizes) corners += size >= 3 ? static_cast<size_t>(size - 2) * 3 : 0;
    triangles.reserve(corners);
    int32_t firstNode = 0;
    for (int32_t size : polygonSizes) {
        TriangulatePolygon(positions, polygonVertices.data() + firstNode, size, firstNode, triangles);
        firstNode += size;
    }
    return triangles;
}

}  // namespace XSI::host
