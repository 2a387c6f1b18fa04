#include "sdk/geometry/monotone_pieces.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

namespace XSI::host {
namespace {

// A point of the sweep line, to find the edge to its left.
struct Probe {
    double u;
};

class Sweep {
public:
    explicit Sweep(const std::vector<Point2>& points)
        : p_(points), n_(static_cast<int32_t>(points.size())), status_(EdgeOrder{this}) {}

    bool Run(std::vector<std::pair<int32_t, int32_t>>& diagonals, CancelWatch& cancel) {
        std::vector<int32_t> order(static_cast<size_t>(n_));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return SweepsBefore(p_, a, b); });
        helper_.assign(order.size(), -1);
        merge_.assign(order.size(), false);
        inStatus_.assign(order.size(), false);
        where_.resize(order.size());
        diagonals_ = &diagonals;
        for (int32_t v : order) {
            if (cancel.Cancelled()) return false;
            sweep_ = At(v);
            if (!Visit(v)) return false;
        }
        return true;
    }

private:
    // Edges by where they cross the sweep line; edges through one point by the way they go on
    // below it; edges along each other by their numbers.
    struct EdgeOrder {
        using is_transparent = void;
        const Sweep* sweep;
        bool operator()(int32_t a, int32_t b) const { return sweep->EdgeBefore(a, b); }
        bool operator()(int32_t a, Probe b) const { return sweep->XAt(a) < b.u; }
        bool operator()(Probe a, int32_t b) const { return a.u < sweep->XAt(b); }
    };

    const Point2& At(int32_t k) const { return p_[static_cast<size_t>(k)]; }
    int32_t Prev(int32_t k) const { return k == 0 ? n_ - 1 : k - 1; }
    int32_t Next(int32_t k) const { return k + 1 == n_ ? 0 : k + 1; }
    bool Below(int32_t a, int32_t b) const { return SweepsBefore(p_, b, a); }

    // Edge k runs from corner k to the next: its upper and lower end in the sweep's order.
    std::pair<int32_t, int32_t> Ends(int32_t edge) const {
        const int32_t a = edge, b = Next(edge);
        return SweepsBefore(p_, a, b) ? std::pair{a, b} : std::pair{b, a};
    }

    // Where the edge crosses the sweep line through the current corner; a level edge, which the
    // sweep meets along its length, at the current corner's place on it.
    double XAt(int32_t edge) const {
        const auto [top, bottom] = Ends(edge);
        const Point2 &a = At(top), &b = At(bottom);
        const double low = std::min(a.u, b.u), high = std::max(a.u, b.u);
        if (a.v == b.v) return std::clamp(sweep_.u, low, high);
        const double x = a.u + (sweep_.v - a.v) * (b.u - a.u) / (b.v - a.v);
        return std::clamp(x, low, high);
    }

    bool EdgeBefore(int32_t e, int32_t f) const {
        if (e == f) return false;
        const double x = XAt(e), y = XAt(f);
        if (x != y) return x < y;
        const auto [et, eb] = Ends(e);
        const auto [ft, fb] = Ends(f);
        const double du = At(eb).u - At(et).u, dv = At(eb).v - At(et).v;
        const double fu = At(fb).u - At(ft).u, fv = At(fb).v - At(ft).v;
        const double turn = du * fv - dv * fu;
        if (turn != 0.0) return turn > 0.0;
        return e < f;
    }

    void Insert(int32_t edge, int32_t helper) {
        where_[static_cast<size_t>(edge)] = status_.insert(edge);
        inStatus_[static_cast<size_t>(edge)] = true;
        helper_[static_cast<size_t>(edge)] = helper;
    }

    // Removes the edge that ends at corner v from above, joining v to its helper where that
    // was a merge corner. False when the edge is not there.
    bool EndEdge(int32_t v) {
        const int32_t edge = Prev(v);
        if (!inStatus_[static_cast<size_t>(edge)]) return false;
        JoinToMergeHelper(v, edge);
        status_.erase(where_[static_cast<size_t>(edge)]);
        inStatus_[static_cast<size_t>(edge)] = false;
        return true;
    }

    // The edge directly to the left of corner v, or -1.
    int32_t LeftOf(int32_t v) const {
        auto right = status_.lower_bound(Probe{At(v).u});
        return right == status_.begin() ? -1 : *std::prev(right);
    }

    void Join(int32_t a, int32_t b) { diagonals_->emplace_back(std::min(a, b), std::max(a, b)); }
    void JoinToMergeHelper(int32_t v, int32_t edge) {
        const int32_t helper = helper_[static_cast<size_t>(edge)];
        if (helper >= 0 && merge_[static_cast<size_t>(helper)]) Join(v, helper);
    }

    bool Visit(int32_t v) {
        const int32_t prev = Prev(v), next = Next(v);
        const bool prevBelow = Below(prev, v), nextBelow = Below(next, v);
        const bool convex = Cross2(At(prev), At(v), At(next)) >= 0.0;
        if (prevBelow && nextBelow) {  // a start, or a split where the polygon opens below a hole
            if (!convex) {
                const int32_t left = LeftOf(v);
                if (left < 0) return false;
                Join(v, helper_[static_cast<size_t>(left)]);
                helper_[static_cast<size_t>(left)] = v;
            }
            Insert(v, v);
            return true;
        }
        if (!prevBelow && !nextBelow) {  // an end, or a merge where two parts meet
            if (!EndEdge(v)) return false;
            if (convex) return true;
            const int32_t left = LeftOf(v);
            if (left < 0) return false;
            JoinToMergeHelper(v, left);
            helper_[static_cast<size_t>(left)] = v;
            merge_[static_cast<size_t>(v)] = true;
            return true;
        }
        if (nextBelow) {  // on a left side, going down: the polygon is on its right
            if (!EndEdge(v)) return false;
            Insert(v, v);
            return true;
        }
        const int32_t left = LeftOf(v);  // on a right side, going up
        if (left < 0) return false;
        JoinToMergeHelper(v, left);
        helper_[static_cast<size_t>(left)] = v;
        return true;
    }

    const std::vector<Point2>& p_;
    const int32_t n_;
    Point2 sweep_;
    std::multiset<int32_t, EdgeOrder> status_;
    std::vector<std::multiset<int32_t, EdgeOrder>::iterator> where_;
    std::vector<int32_t> helper_;
    std::vector<bool> merge_, inStatus_;
    std::vector<std::pair<int32_t, int32_t>>* diagonals_ = nullptr;
};

// The pieces that non-crossing diagonals cut a ring of corners into: walking the ring with a
// stack of the corners not yet closed off, each diagonal (a, b) closes the corners above a on
// the stack into a piece with a and b, innermost diagonals first. False when diagonals cross.
bool CutRing(int32_t count, std::vector<std::pair<int32_t, int32_t>>& diagonals, MonotonePieces& pieces) {
    std::sort(diagonals.begin(), diagonals.end(), [](const auto& x, const auto& y) {
        return x.second != y.second ? x.second < y.second : x.first > y.first;
    });
    diagonals.erase(std::unique(diagonals.begin(), diagonals.end()), diagonals.end());
    std::vector<int32_t> open;
    size_t next = 0;
    for (int32_t corner = 0; corner < count; ++corner) {
        for (; next < diagonals.size() && diagonals[next].second == corner; ++next) {
            const int32_t from = diagonals[next].first;
            if (from + 1 == corner || (from == 0 && corner + 1 == count)) continue;  // a side, not a diagonal
            const auto at = std::find(open.rbegin(), open.rend(), from);
            if (at == open.rend()) return false;
            const auto first = at.base() - 1;
            pieces.corners.insert(pieces.corners.end(), first, open.end());
            pieces.corners.push_back(corner);
            pieces.ends.push_back(pieces.corners.size());
            open.erase(first + 1, open.end());
        }
        open.push_back(corner);
    }
    pieces.corners.insert(pieces.corners.end(), open.begin(), open.end());
    pieces.ends.push_back(pieces.corners.size());
    return true;
}

}  // namespace

bool SplitIntoMonotonePieces(const std::vector<Point2>& points, MonotonePieces& pieces, CancelWatch& cancel) {
    std::vector<std::pair<int32_t, int32_t>> diagonals;
    if (!Sweep(points).Run(diagonals, cancel)) return false;
    return CutRing(static_cast<int32_t>(points.size()), diagonals, pieces);
}

}  // namespace XSI::host
