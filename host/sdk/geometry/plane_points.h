#pragma once
#include "../../standin.h"
// Points of a polygon in its own plane, for the triangulations. Host-internal.

namespace XSI::host {

struct Point2 {
    double u = 0.0, v = 0.0;
};

// Twice the signed area of the triangle a, b, c: positive when it turns counter-clockwise.
inline double Cross2(const Point2& a, const Point2& b, const Point2& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

inline bool SamePoint(const Point2& a, const Point2& b) { return a.u == b.u && a.v == b.v; }

}  // namespace XSI::host
