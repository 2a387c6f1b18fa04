#pragma once
#include <cstdint>
#include <string>

#include "geometry/body_writer.h"

namespace ostrake {

// The PLY syntax for the pieces of an ASCII body. The header declares every property a float,
// and each value is written as that float: the shortest text of the single-precision value.

// `count` vertex rows: x y z, then nx ny nz when `normals` is given, then u and the negated v
// when `uvs` is given, then red green blue when `colors` is given; each array holds three
// (positions, normals, colours) or two (UVs) values a row. Normals, UVs and colours come as
// floats or doubles.
template <typename Real>
void WritePlyRows(BodyWriter& out, const double* positions, const Real* normals, const Real* uvs, size_t count,
                  const Real* colors = nullptr);
// Face rows "3 a b c", the 0-based vertex rows of each triangle: `rows` three a triangle, or,
// without them, the corners from 3 x `firstTriangle` on.
void WritePlyFaces(BodyWriter& out, const int32_t* rows, int64_t firstTriangle, size_t triangleCount);

// How the rows of a PLY file are written: as text, or as little-endian floats and unsigned
// integers.
enum class PlyEncoding { kAscii, kBinary };

// The header, whose properties follow the switches; the same in both encodings but for its
// format line.
std::string PlyHeader(int64_t vertexCount, int64_t faceCount, bool normals, bool uvs,
                      PlyEncoding encoding = PlyEncoding::kAscii, bool colors = false);

}  // namespace ostrake
