#include "sdk/geometry/ear_clipping.h"

#include <algorithm>
#include <cmath>

namespace XSI::host {
namespace {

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
        const Point2& p = points_[static_cast<size_t>(corner)];
        std::vector<int32_t>& cell = cells_[Cell(Column(p.u), Row(p.v))];
        const int32_t at = slot_[static_cast<size_t>(corner)];
        cell[static_cast<size_t>(at)] = cell.back();
        slot_[static_cast<size_t>(cell.back())] = at;
        cell.pop_back();
    }

    // Whether `hit` is true for any remaining corner in or near the box of a, b and c. The box
    // is widened by far more than the rounding of the test of a corner in a triangle, so that
    // no corner that the test would find is left out. Each corner looked at is counted in `looked`.
    template <typename Hit>
    bool AnyInBox(const Point2& a, const Point2& b, const Point2& c, size_t& looked, Hit hit) const {
        const size_t c0 = Column(std::fmin(a.u, std::fmin(b.u, c.u)) - margin_),
                     c1 = Column(std::fmax(a.u, std::fmax(b.u, c.u)) + margin_);
        const size_t r0 = Row(std::fmin(a.v, std::fmin(b.v, c.v)) - margin_),
                     r1 = Row(std::fmax(a.v, std::fmax(b.v, c.v)) + margin_);
        for (size_t row = r0; row <= r1; ++row) {
            for (size_t column = c0; column <= c1; ++column) {
                const std::vector<int32_t>& cell = cells_[Cell(column, row)];
                looked += cell.size() + 1;
                for (int32_t corner : cell) {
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

// The ring of the corners that remain, each linked to the one before and after it.
class EarClipper {
public:
    EarClipper(const std::vector<Point2>& points, int32_t firstNode, std::vector<int32_t>& triangles)
        : points_(points), grid_(points), firstNode_(firstNode), triangles_(triangles) {
        const int32_t count = static_cast<int32_t>(points.size());
        before_.resize(points.size());
        after_.resize(points.size());
        for (int32_t k = 0; k < count; ++k) {
            before_[static_cast<size_t>(k)] = (k + count - 1) % count;
            after_[static_cast<size_t>(k)] = (k + 1) % count;
        }
    }

    bool Run(CancelWatch& cancel, size_t budget) {
        int32_t first = 0, start = 0;
        for (int32_t left = static_cast<int32_t>(points_.size()); left > 3; --left) {
            if (looked_ > budget) return Fan(first, left);
            if (cancel.Cancelled(looked_ - counted_)) return false;
            counted_ = looked_;
            int32_t cut = start;
            for (int32_t step = 0, at = start; step < left; ++step, at = After(at)) {
                if (IsEar(at)) {
                    cut = at;
                    break;
                }
            }
            Emit(Before(cut), cut, After(cut));
            const int32_t prev = Before(cut), next = After(cut);
            after_[static_cast<size_t>(prev)] = next;
            before_[static_cast<size_t>(next)] = prev;
            grid_.Remove(cut);
            if (cut == first) first = start = next;
            else start = prev;
        }
        Emit(first, After(first), After(After(first)));
        return true;
    }

private:
    int32_t Before(int32_t k) const { return before_[static_cast<size_t>(k)]; }
    int32_t After(int32_t k) const { return after_[static_cast<size_t>(k)]; }
    const Point2& At(int32_t k) const { return points_[static_cast<size_t>(k)]; }

    bool IsEar(int32_t at) {
        const int32_t prev = Before(at), next = After(at);
        const Point2 &a = At(prev), &b = At(at), &c = At(next);
        ++looked_;
        if (Cross2(a, b, c) <= 0.0) return false;
        return !grid_.AnyInBox(a, b, c, looked_, [&](int32_t k) {
            if (k == prev || k == at || k == next) return false;
            const Point2& p = At(k);
            if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) return false;
            return Cross2(a, b, p) >= 0.0 && Cross2(b, c, p) >= 0.0 && Cross2(c, a, p) >= 0.0;
        });
    }

    void Emit(int32_t a, int32_t b, int32_t c) {
        triangles_.insert(triangles_.end(), {firstNode_ + a, firstNode_ + b, firstNode_ + c});
    }

    // The `left` corners that remain, from `first` on, as a fan.
    bool Fan(int32_t first, int32_t left) {
        for (int32_t at = After(first), k = 0; k + 2 < left; ++k, at = After(at)) Emit(first, at, After(at));
        return true;
    }

    const std::vector<Point2>& points_;
    CornerGrid grid_;
    int32_t firstNode_;
    std::vector<int32_t>& triangles_;
    std::vector<int32_t> before_, after_;
    size_t looked_ = 0, counted_ = 0;
};

}  // namespace

bool EarClip(const std::vector<Point2>& points, int32_t firstNode, std::vector<int32_t>& triangles, CancelWatch& cancel,
             size_t budget) {
    return EarClipper(points, firstNode, triangles).Run(cancel, budget);
}

}  // namespace XSI::host
