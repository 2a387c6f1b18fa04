/*
 * Writes the text rows and faces of a PLY body, and the header that both encodings share. The row
 * and face writers keep nothing between calls, so pieces can be formatted independently; a face
 * piece needs only the number of its first triangle. The header and the row writers must agree on
 * which values are present and in what order, because a PLY reader assigns a row's values to the
 * declared properties by position.
 */
#include "geometry/ply_writer.h"

#include "export/common/scene_text.h"
#include "geometry/ply_values.h"

namespace ostrake {

template <typename Real>
void WritePlyRows(BodyWriter& out, const double* positions, const Real* normals, const Real* uvs, size_t count,
                  const Real* colors) {
    for (size_t r = 0; r < count; ++r) {
        float values[3];
        // Narrowed to float before printing, so the text is that of the single-precision value the
        // header declares.
        PlyTriple(positions + r * 3, values);
        char* at = out.Number(out.Line(), values[0]);
        at = out.Numbers(at, values + 1, 2);
        if (normals) {
            PlyTriple(normals + r * 3, values);
            at = out.Numbers(at, values, 3);
        }
        if (uvs) {
            // PlyUV fills two floats, with v negated: (0.25, 0.75) becomes 0.25 and -0.75.
            float uv[2];
            PlyUV(uvs + r * 2, uv);
            at = out.Numbers(at, uv, 2);
        }
        if (colors) {
            PlyTriple(colors + r * 3, values);
            at = out.Numbers(at, values, 3);
        }
        out.EndLine(Put(at, '\n'));
    }
}

template void WritePlyRows<float>(BodyWriter&, const double*, const float*, const float*, size_t, const float*);
template void WritePlyRows<double>(BodyWriter&, const double*, const double*, const double*, size_t, const double*);

void WritePlyFaces(BodyWriter& out, const int32_t* rows, int64_t firstTriangle, size_t triangleCount) {
    for (size_t t = 0; t < triangleCount; ++t) {
        // Without `rows` the corners are numbered through the whole mesh: triangle 8192 gives "3
        // 24576 24577 24578". The 64-bit arithmetic keeps the product from overflowing an int.
        const int64_t first = (firstTriangle + static_cast<int64_t>(t)) * 3;
        const int64_t a = rows ? rows[t * 3] : first, b = rows ? rows[t * 3 + 1] : first + 1,
                      c = rows ? rows[t * 3 + 2] : first + 2;
        char* at = Put(out.Line(), '3');
        at = PutInteger(Put(at, ' '), a);
        at = PutInteger(Put(at, ' '), b);
        // The calls run from the inside out: space, third index, newline.
        out.EndLine(Put(PutInteger(Put(at, ' '), c), '\n'));
    }
}

std::string PlyHeader(int64_t vertexCount, int64_t faceCount, bool normals, bool uvs, PlyEncoding encoding,
                      bool colors) {
    std::string header = "ply\n";
    header += encoding == PlyEncoding::kBinary ? "format binary_little_endian 1.0\n" : "format ascii 1.0\n";
    header += "comment created with Ostrake; Velorin Exporter for Autodesk Softimage\n";
    // The counts precede the body, so both must be known before the first row is written.
    header += "element vertex " + text::Number(vertexCount) + "\n";
    // Position, normal, UV, colour is also the order in which WritePlyRows and WritePlyBinaryRows
    // write; a change here needs the same change in both.
    header += "property float x\nproperty float y\nproperty float z\n";
    if (normals) header += "property float nx\nproperty float ny\nproperty float nz\n";
    if (uvs) header += "property float u\nproperty float v\n";
    if (colors) header += "property float red\nproperty float green\nproperty float blue\n";
    header += "element face " + text::Number(faceCount) + "\n";
    // These types fix the binary face at one byte and three 32-bit integers.
    header += "property list uchar uint vertex_indices\n";
    header += "end_header\n";
    return header;
}

}  // namespace ostrake
