/*
 * Packs vertex rows and triangles into the bytes of a binary PLY body. Each row or face is built
 * at the pointer that Line gives, every helper returns the position after what it wrote, and
 * EndLine closes the row there. Vertex values go through PlyTriple and PlyUV first, so both
 * encodings carry the same floats.
 */
#include "geometry/ply_binary_writer.h"

#include <bit>
#include <cstring>

#include "geometry/ply_values.h"

namespace ostrake {
namespace {

char* PutLittleEndian(char* at, uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, sizeof value);
    } else {
        // Shifting takes the lowest byte first whatever the host's order: 0x01020304 is stored as
        // 04 03 02 01.
        for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(value >> (8 * i));
    }
    return at + 4;
}

char* PutFloats(char* at, const float* values, int count) {
    for (int i = 0; i < count; ++i) at = PutLittleEndian(at, std::bit_cast<uint32_t>(values[i]));
    return at;
}

}  // namespace

template <typename Real>
void WritePlyBinaryRows(BodyWriter& out, const double* positions, const Real* normals, const Real* uvs, size_t count,
                        const Real* colors) {
    for (size_t r = 0; r < count; ++r) {
        float values[3];
        PlyTriple(positions + r * 3, values);
        char* at = PutFloats(out.Line(), values, 3);
        if (normals) {
            PlyTriple(normals + r * 3, values);
            at = PutFloats(at, values, 3);
        }
        if (uvs) {
            PlyUV(uvs + r * 2, values);
            at = PutFloats(at, values, 2);
        }
        if (colors) {
            PlyTriple(colors + r * 3, values);
            at = PutFloats(at, values, 3);
        }
        out.EndLine(at);
    }
}

// The template's body is visible only in this source file, so another Real type needs its own
// instantiation here.
template void WritePlyBinaryRows<float>(BodyWriter&, const double*, const float*, const float*, size_t, const float*);
template void WritePlyBinaryRows<double>(BodyWriter&, const double*, const double*, const double*, size_t,
                                         const double*);

void WritePlyBinaryFaces(BodyWriter& out, const int32_t* rows, int64_t firstTriangle, size_t triangleCount) {
    for (size_t t = 0; t < triangleCount; ++t) {
        // Used only without `rows`: firstTriangle 8192 and t 1 give the corners 24579, 24580 and
        // 24581.
        const int64_t first = (firstTriangle + static_cast<int64_t>(t)) * 3;
        // The byte value 3, not the digit, since the header declares the list's count a uchar.
        char* at = Put(out.Line(), '\3');
        for (size_t k = 0; k < 3; ++k) {
            const int64_t row = rows ? rows[t * 3 + k] : first + static_cast<int64_t>(k);
            at = PutLittleEndian(at, static_cast<uint32_t>(row));
        }
        out.EndLine(at);
    }
}

}  // namespace ostrake
