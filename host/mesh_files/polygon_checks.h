#pragma once
#include "../standin.h"
// What the model importer and the mesh file readers share about positions and polygons: the key
// that welds equal positions, and whether a polygon is degenerate.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace XSI::host::mesh_file {

// Positions are equal when their single-precision bits are.
using PositionKey = std::array<uint32_t, 3>;

template <typename Position>
PositionKey KeyOfPosition(const Position& p) {
    return {std::bit_cast<uint32_t>(p[0]), std::bit_cast<uint32_t>(p[1]), std::bit_cast<uint32_t>(p[2])};
}

inline uint64_t HashOf(const PositionKey& key) {
    uint64_t h = (uint64_t(key[0]) << 32 | key[1]) * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) + key[2] * 0xBF58476D1CE4E5B9ull;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// A polygon of `count` corners, `corner(i)` giving its i-th position as single-precision numbers
// reached as p[0], p[1], p[2]: degenerate when it has fewer than three corners, fewer than three
// edges of some length, or no area against its size.
template <typename Corner>
bool IsDegeneratePolygon(size_t count, Corner corner) {
    if (count < 3) return true;
    // Newell's normal: twice the area vector; none against the face's size is no area.
    double normal[3] = {0, 0, 0};
    double perimeter = 0;
    int distinct = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto a = corner(i);
        const auto b = corner((i + 1) % count);
        normal[0] += (double(a[1]) - b[1]) * (double(a[2]) + b[2]);
        normal[1] += (double(a[2]) - b[2]) * (double(a[0]) + b[0]);
        normal[2] += (double(a[0]) - b[0]) * (double(a[1]) + b[1]);
        const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
        const double edge = std::sqrt(dx * dx + dy * dy + dz * dz);
        perimeter += edge;
        if (edge > 0) ++distinct;
    }
    if (distinct < 3) return true;
    return std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]) <= 1e-12 * perimeter * perimeter;
}

}  // namespace XSI::host::mesh_file
