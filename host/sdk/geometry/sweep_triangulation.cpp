#include "sdk/geometry/sweep_triangulation.h"

#include <span>

#include "sdk/geometry/monotone_pieces.h"

namespace XSI::host {
namespace {

// One piece, monotone along the sweep, cut into triangles: its corners from top to bottom, each
// joined to the corners on the stack that it sees (de Berg et al., chapter 3). The stack holds
// places in that order.
class MonotoneCut {
public:
    MonotoneCut(const std::vector<Point2>& points, std::vector<int32_t>& out) : p_(points), out_(out) {}

    bool Cut(std::span<const int32_t> piece) {
        if (!SortAlongSweep(piece)) return false;
        stack_.assign({0, 1});
        for (size_t j = 2; j + 1 < sorted_.size(); ++j) {
            if (!(left_[j] == left_[stack_.back()] ? SameSide(j) : OtherSide(j))) return false;
        }
        // The bottom sees every corner left on the stack.
        const bool stackOnLeft = left_[stack_.back()];
        for (size_t i = 0; i + 1 < stack_.size(); ++i) {
            if (!EmitFrom(sorted_.back(), stack_[i], stack_[i + 1], stackOnLeft)) return false;
        }
        return true;
    }

private:
    const Point2& At(int32_t k) const { return p_[static_cast<size_t>(k)]; }

    // The corners from top to bottom, each with its side: counter-clockwise from the top, the
    // left side goes down to the bottom and the right side comes back up. False when the piece
    // is not monotone.
    bool SortAlongSweep(std::span<const int32_t> piece) {
        const size_t m = piece.size();
        size_t top = 0, bottom = 0;
        for (size_t i = 1; i < m; ++i) {
            if (SweepsBefore(p_, piece[i], piece[top])) top = i;
            if (SweepsBefore(p_, piece[bottom], piece[i])) bottom = i;
        }
        sorted_.assign({piece[top]});
        left_.assign({true});
        size_t down = (top + 1) % m, up = (top + m - 1) % m;  // the next on the left side, on the right
        while (sorted_.size() < m) {
            const bool takeLeft = up == bottom || (down != bottom && SweepsBefore(p_, piece[down], piece[up]));
            const size_t at = takeLeft ? down : up;
            if (!SweepsBefore(p_, sorted_.back(), piece[at])) return false;
            sorted_.push_back(piece[at]);
            left_.push_back(takeLeft);
            if (at == bottom) break;
            if (takeLeft) down = (down + 1) % m;
            else up = (up + m - 1) % m;
        }
        return sorted_.size() == m;
    }

    // A triangle of the corner at place j with the corners at places a above b, in the polygon's
    // winding: seen from the right side the left side's corners go down, seen from the left side
    // the right side's come up.
    bool EmitFrom(int32_t corner, size_t a, size_t b, bool seenFromRight) {
        return seenFromRight ? Emit(corner, sorted_[a], sorted_[b]) : Emit(corner, sorted_[b], sorted_[a]);
    }
    bool Emit(int32_t a, int32_t b, int32_t c) {
        if (Cross2(At(a), At(b), At(c)) < 0.0) return false;
        out_.insert(out_.end(), {a, b, c});
        return true;
    }

    // A corner on the other side from the stack's: it sees every corner of the stack.
    bool OtherSide(size_t j) {
        for (size_t i = 0; i + 1 < stack_.size(); ++i) {
            if (!EmitFrom(sorted_[j], stack_[i], stack_[i + 1], !left_[j])) return false;
        }
        stack_.assign({stack_.back(), j});
        return true;
    }

    // A corner on the stack's side: it sees the stack's corners as long as each corner between
    // turns toward the inside of the polygon.
    bool SameSide(size_t j) {
        const Point2& corner = At(sorted_[j]);
        size_t last = stack_.back();
        stack_.pop_back();
        while (!stack_.empty()) {
            const size_t top = stack_.back();
            const Point2 &a = At(sorted_[top]), &b = At(sorted_[last]);
            if (left_[j] ? Cross2(a, b, corner) <= 0.0 : Cross2(corner, b, a) <= 0.0) break;
            if (left_[j]) out_.insert(out_.end(), {sorted_[top], sorted_[last], sorted_[j]});
            else out_.insert(out_.end(), {sorted_[j], sorted_[last], sorted_[top]});
            last = top;
            stack_.pop_back();
        }
        stack_.push_back(last);
        stack_.push_back(j);
        return true;
    }

    const std::vector<Point2>& p_;
    std::vector<int32_t>& out_;
    std::vector<int32_t> sorted_;
    std::vector<bool> left_;
    std::vector<size_t> stack_;
};

// Takes out, as triangles of no area, the corners that the sweep could not tell apart: a corner
// at the same place as the next one, and a corner where the polygon turns straight back (a
// needle, or a slit). What is left is the same polygon; `kept` gets its corners in order.
class FlatCorners {
public:
    FlatCorners(const std::vector<Point2>& points, std::vector<int32_t>& out) : p_(points), out_(out) {
        const int32_t n = static_cast<int32_t>(points.size());
        before_.resize(points.size());
        after_.resize(points.size());
        for (int32_t k = 0; k < n; ++k) {
            before_[static_cast<size_t>(k)] = (k + n - 1) % n;
            after_[static_cast<size_t>(k)] = (k + 1) % n;
        }
    }

    std::vector<int32_t> Remove() {
        size_t left = p_.size();
        std::vector<bool> removed(p_.size(), false);
        std::vector<int32_t> work(p_.size());
        for (size_t k = 0; k < work.size(); ++k) work[k] = static_cast<int32_t>(work.size() - 1 - k);
        while (!work.empty() && left > 3) {
            const int32_t k = work.back();
            work.pop_back();
            if (removed[static_cast<size_t>(k)] || !Flat(k)) continue;
            const int32_t prev = before_[static_cast<size_t>(k)], next = after_[static_cast<size_t>(k)];
            out_.insert(out_.end(), {prev, k, next});
            after_[static_cast<size_t>(prev)] = next;
            before_[static_cast<size_t>(next)] = prev;
            removed[static_cast<size_t>(k)] = true;
            --left;
            work.push_back(next);
            work.push_back(prev);
        }
        std::vector<int32_t> kept;
        for (size_t k = 0; k < p_.size(); ++k) {
            if (!removed[k]) kept.push_back(static_cast<int32_t>(k));
        }
        return kept;
    }

private:
    bool Flat(int32_t k) const {
        const Point2 &a = p_[static_cast<size_t>(before_[static_cast<size_t>(k)])], &b = p_[static_cast<size_t>(k)],
                     &c = p_[static_cast<size_t>(after_[static_cast<size_t>(k)])];
        if (SamePoint(b, c)) return true;
        return Cross2(a, b, c) == 0.0 && (a.u - b.u) * (c.u - b.u) + (a.v - b.v) * (c.v - b.v) > 0.0;
    }

    const std::vector<Point2>& p_;
    std::vector<int32_t>& out_;
    std::vector<int32_t> before_, after_;
};

// The triangles of the polygon of `points`, as corners of `points`.
bool CutPolygon(const std::vector<Point2>& points, std::vector<int32_t>& cut, CancelWatch& cancel) {
    MonotonePieces pieces;
    if (!SplitIntoMonotonePieces(points, pieces, cancel)) return false;
    MonotoneCut monotone(points, cut);
    size_t begin = 0;
    for (size_t end : pieces.ends) {
        const std::span<const int32_t> piece(pieces.corners.data() + begin, end - begin);
        if (piece.size() < 3 || cancel.Cancelled(piece.size()) || !monotone.Cut(piece)) return false;
        begin = end;
    }
    return true;
}

}  // namespace

bool SweepTriangulate(const std::vector<Point2>& points, int32_t firstNode, std::vector<int32_t>& triangles,
                      CancelWatch& cancel) {
    std::vector<int32_t> cut;
    cut.reserve(3 * (points.size() - 2));
    const std::vector<int32_t> kept = FlatCorners(points, cut).Remove();
    if (kept.size() == 3) {
        if (Cross2(points[static_cast<size_t>(kept[0])], points[static_cast<size_t>(kept[1])],
                   points[static_cast<size_t>(kept[2])]) < 0.0) {
            return false;
        }
        cut.insert(cut.end(), kept.begin(), kept.end());
    } else {
        std::vector<Point2> rest(kept.size());
        for (size_t k = 0; k < kept.size(); ++k) rest[k] = points[static_cast<size_t>(kept[k])];
        const size_t flat = cut.size();
        if (!CutPolygon(rest, cut, cancel)) return false;
        for (size_t i = flat; i < cut.size(); ++i) cut[i] = kept[static_cast<size_t>(cut[i])];
    }
    if (cut.size() != 3 * (points.size() - 2)) return false;
    for (int32_t corner : cut) triangles.push_back(firstNode + corner);
    return true;
}

}  // namespace XSI::host
