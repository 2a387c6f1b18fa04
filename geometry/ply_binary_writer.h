#pragma once
#include <cstddef>
#include <cstdint>

#include "geometry/body_writer.h"

namespace ostrake {

// The PLY syntax for the pieces of a binary little-endian body, the same rows as the ASCII
// body's (geometry/ply_writer.h) packed without separators: each vertex row its floats, each
// face an unsigned char 3 and three unsigned ints.

// `count` vertex rows: x y z, then nx ny nz when `normals` is given, then u and the negated v
// when `uvs` is given, then red green blue when `colors` is given.
template <typename Real>
void WritePlyBinaryRows(BodyWriter& out, const double* positions, const Real* normals, const Real* uvs, size_t count,
                        const Real* colors = nullptr);
// Faces of the 0-based vertex rows of each triangle: `rows` three a triangle, or, without them,
// the corners from 3 x `firstTriangle` on.
void WritePlyBinaryFaces(BodyWriter& out, const int32_t* rows, int64_t firstTriangle, size_t triangleCount);

}  // namespace ostrake
