#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrake {

// The triangle form is read from the host and handed on in pieces of this many triangles, so
// that the export holds a few pieces at a time whatever the size of the mesh.
constexpr int kTrianglesPerPiece = 8192;

// Runs `piece(first, count)` over [0, total) in pieces of `step`; false as soon as one is.
template <typename Piece>
bool EachPiece(int64_t total, int64_t step, Piece piece) {
    for (int64_t first = 0; first < total; first += step) {
        if (!piece(first, std::min(step, total - first))) return false;
    }
    return true;
}

template <typename Number>
size_t BytesOf(const std::vector<Number>& values) {
    return values.size() * sizeof(Number);
}

// The values [first, first + count) x `width` of an array, as a piece of their own.
template <typename Number>
std::vector<Number> Slice(const Number* values, int64_t first, int64_t count, int width) {
    return std::vector<Number>(values + first * width, values + (first + count) * width);
}

}  // namespace ostrake
