/*
 * Decides once, in the constructor, whether strands stay in object space or are baked into world
 * space; Place then applies that choice to each chunk. For even scales Place changes nothing, and
 * the transformation is left to the shape element. Otherwise positions go through the full matrix
 * and radii through a single factor.
 */
#include "geometry/hair_placement.h"

#include <cmath>

namespace ostrake {
namespace {

// How far from an even scale rounding may take a matrix, relative to its scale squared.
constexpr double kEvenScaleTolerance = 1e-6;

double RowDot(const XSI::MATH::CMatrix4& m, int a, int b) {
    double dot = 0;
    for (int c = 0; c < 3; ++c) dot += m.GetValue(a, c) * m.GetValue(b, c);
    return dot;
}

double Determinant3(const XSI::MATH::CMatrix4& m) {
    const auto v = [&](int r, int c) { return m.GetValue(r, c); };
    return v(0, 0) * (v(1, 1) * v(2, 2) - v(1, 2) * v(2, 1)) - v(0, 1) * (v(1, 0) * v(2, 2) - v(1, 2) * v(2, 0)) +
           v(0, 2) * (v(1, 0) * v(2, 1) - v(1, 1) * v(2, 0));
}

}  // namespace

bool ScalesEvenly(const XSI::MATH::CMatrix4& matrix) {
    // The rows are the images of the axes: of one length and at right angles to each other.
    const double squared = (RowDot(matrix, 0, 0) + RowDot(matrix, 1, 1) + RowDot(matrix, 2, 2)) / 3;
    // Written as a negation so that NaN fails as well as zero; a collapsed or non-finite matrix
    // never counts as even.
    if (!(squared > 0) || !std::isfinite(squared)) return false;
    const double tolerance = kEvenScaleTolerance * squared;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(RowDot(matrix, a, a) - squared) > tolerance) return false;
        for (int b = a + 1; b < 3; ++b) {
            if (std::abs(RowDot(matrix, a, b)) > tolerance) return false;
        }
    }
    return true;
}

// worldSpace_ is computed from matrix_, so matrix_ must stay declared before it in the class.
HairPlacement::HairPlacement(const XSI::MATH::CTransformation& global)
    : matrix_(global.GetMatrix4()), worldSpace_(!ScalesEvenly(matrix_)) {
    // The absolute value keeps a mirrored matrix from giving a negative radius. Scales of 1, 1 and
    // 8 have determinant 8, so radii double.
    if (worldSpace_) radiusScale_ = std::cbrt(std::abs(Determinant3(matrix_)));
}

void HairPlacement::Place(std::span<float> positions, std::span<float> radii) const {
    if (!worldSpace_) return;
    const auto m = [&](int r, int c) { return matrix_.GetValue(r, c); };
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        // All three are copied first, because each output coordinate needs them and the loop
        // overwrites them in place.
        const double x = positions[i], y = positions[i + 1], z = positions[i + 2];
        for (int c = 0; c < 3; ++c) {
            const double placed = x * m(0, c) + y * m(1, c) + z * m(2, c) + m(3, c);
            positions[i + static_cast<size_t>(c)] = static_cast<float>(placed);
        }
    }
    for (float& radius : radii) radius = static_cast<float>(radius * radiusScale_);
}

}  // namespace ostrake
