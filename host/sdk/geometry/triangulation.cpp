#include "sdk/geometry/triangulation.h"

#include <algorithm>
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

// The corners that remain in a polygon being cut, on a uniform grid over its bounding box,
// so that the test of an ear looks only at the corners near its triangle instead of at all.
class CornerGrid {
public:
    explicit CornerGrid(const std::vector<Point2>& points) : points_(points) {
        low_ = high_ = points.front();
        for (const Point2& p : points) {
            low_.u = std::fmin(low_.u, p.u), low_.v = std::fmin(low_.v, p.v);
            high_.u = std::fmax(high_.u, p.u), high_.v = std::fmax(high_.v, p.v);
        }
        side_ = std::max<size_t>(1, static_cast<size_t>(std::sqrt(static_cast<double>(points.size()))));
        const double size = std::fmax(std::fmax(std::fabs(low_.u), std::fabs(high_.u)),
                                      std::fmax(std::fabs(low_.v), std::fabs(high_.v)));
        margin_ = std::isfinite(size) ? size * 1e-9 : 0.0;
        cells_.resize(side_ * side_);
        slot_.resize(points.size());
        for (size_t k = 0; k < points.size(); ++k) {
            std::vector<int32_t>& cell = cells_[Cell(Column(points[k].u), Row(points[k].v))];
            slot_[k] = static_cast<int32_t>(cell.size());
            cell.push_back(static_cast<int32_t>(k));
        }
    }

    void Remove(int32_t corner) {
        std::vector<int32_t>& cell = cells_[Cell(Column(points_[static_cast<size_t>(corner)].u), Row(points_[static_cast<size_t>(corner)].v))];
        const int32_t at = slot_[static_cast<size_t>(corner)];
        cell[static_cast<size_t>(at)] = cell.back();
        slot_[static_cast<size_t>(cell.back())] = at;
        cell.pop_back();
    }

    // Whether `hit` is true for any remaining corner in or near the box of a, b and c. The box
    // is widened by far more than the rounding of the test of a corner in a triangle, so that
    // no corner that the test would find is left out.
    template <typename Hit>
    bool AnyInBox(const Point2& a, const Point2& b, const Point2& c, Hit hit) const {
        const size_t c0 = Column(std::fmin(a.u, std::fmin(b.u, c.u)) - margin_),
                     c1 = Column(std::fmax(a.u, std::fmax(b.u, c.u)) + margin_);
        const size_t r0 = Row(std::fmin(a.v, std::fmin(b.v, c.v)) - margin_),
                     r1 = Row(std::fmax(a.v, std::fmax(b.v, c.v)) + margin_);
        for (size_t row = r0; row <= r1; ++row) {
            for (size_t column = c0; column <= c1; ++column) {
                for (int32_t corner : cells_[Cell(column, row)]) {
                    if (hit(corner)) return true;
                }
            }
        }
        return false;
    }

private:
    size_t Index(double value, double low, double high) const {
        if (!(high > low)) return 0;
        const double at = (value - low) / (high - low) * static_cast<double>(side_);
        if (!(at > 0)) return 0;
        return std::min(side_ - 1, static_cast<size_t>(at));
    }
    size_t Column(double u) const { return Index(u, low_.u, high_.u); }
    size_t Row(double v) const { return Index(v, low_.v, high_.v); }
    size_t Cell(size_t column, size_t row) const { return row * side_ + column; }

    const std::vector<Point2>& points_;
    Point2 low_, high_;
    size_t side_ = 1;
    double margin_ = 0.0;
    std::vector<std::vector<int32_t>> cells_;
    std::vector<int32_t> slot_;
};

// Ear clipping on a ring of the corners that remain, each linked to the one before and after
// it. An ear is a convex corner whose triangle holds no other remaining corner (corners at the
// same place as one of its own, as where a polygon touches itself, do not count). The search
// for the next ear starts at the corner before the last cut (after it, when the cut corner was
// the first that remained), and a polygon that crosses itself and has no ear left is cut at
// the corner where the search began.
void EarClip(const std::vector<Point2>& points, int32_t firstNode, std::vector<int32_t>& triangles) {
    const int32_t count = static_cast<int32_t>(points.size());
    std::vector<int32_t> before(points.size()), after(points.size());
    for (int32_t k = 0; k < count; ++k) {
        before[static_cast<size_t>(k)] = (k + count - 1) % count;
        after[static_cast<size_t>(k)] = (k + 1) % count;
    }
    CornerGrid grid(points);
    auto point = [&](int32_t k) -> const Point2& { return points[static_cast<size_t>(k)]; };
    auto isEar = [&](int32_t at) {
        const int32_t prev = before[static_cast<size_t>(at)], next = after[static_cast<size_t>(at)];
        const Point2 &a = point(prev), &b = point(at), &c = point(next);
        if (Cross2(a, b, c) <= 0.0) return false;
        return !grid.AnyInBox(a, b, c, [&](int32_t k) {
            if (k == prev || k == at || k == next) return false;
            const Point2& p = point(k);
            if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) return false;
            return Cross2(a, b, p) >= 0.0 && Cross2(b, c, p) >= 0.0 && Cross2(c, a, p) >= 0.0;
        });
    };
    auto emit = [&](int32_t at) {
        triangles.push_back(firstNode + before[static_cast<size_t>(at)]);
        triangles.push_back(firstNode + at);
        triangles.push_back(firstNode + after[static_cast<size_t>(at)]);
    };
    int32_t first = 0, start = 0;
    for (int32_t left = count; left > 3; --left) {
        int32_t cut = start;
        for (int32_t step = 0, at = start; step < left; ++step, at = after[static_cast<size_t>(at)]) {
            if (isEar(at)) {
                cut = at;
                break;
            }
        }
        emit(cut);
        const int32_t prev = before[static_cast<size_t>(cut)], next = after[static_cast<size_t>(cut)];
        after[static_cast<size_t>(prev)] = next;
        before[static_cast<size_t>(next)] = prev;
        grid.Remove(cut);
        if (cut == first) first = start = next;
        else start = prev;
    }
    triangles.push_back(firstNode + first);
    triangles.push_back(firstNode + after[static_cast<size_t>(first)]);
    triangles.push_back(firstNode + after[static_cast<size_t>(after[static_cast<size_t>(first)])]);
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
