/*
 * Turns the pieces of a mesh into queued formatting work for a PLY file, as text or as binary.
 * Start fixes which values a row has and writes the header from the same switches, so it has to
 * run before any rows are queued. Each piece is then moved into shared ownership and queued with
 * its size in memory and a bound on its output.
 */
#include "geometry/ply_side_file.h"

#include <memory>

#include "geometry/pieces.h"
#include "geometry/ply_binary_writer.h"

namespace ostrake {
namespace {

// What one vertex row and one face take in the binary encoding.
size_t BinaryRowBytes(bool normals, bool uvs, bool colors) {
    // Four bytes a float: a row with normals and UVs but no colours takes 4 * (3 + 3 + 2) = 32.
    return 4 * (3 + (normals ? 3 : 0) + (uvs ? 2 : 0) + (colors ? 3 : 0));
}
// The count byte and three 32-bit indices, 13 bytes.
constexpr size_t kBinaryFaceBytes = 1 + 3 * 4;

}  // namespace

void PlySideFile::Start(const MeshContent& content) {
    normals_ = content.normals;
    uvs_ = content.uvs;
    colors_ = content.colors;
    MakeFile(PlyHeader(content.rows, content.faces, content.normals, content.uvs, encoding_, content.colors));
}

template <typename Real>
void PlySideFile::QueueRows(VertexPiece<Real>&& piece) {
    // A std::function has to be copyable; the shared pointer lets its copies share one set of
    // arrays, which lives until the last copy is gone.
    auto rows = std::make_shared<VertexPiece<Real>>(std::move(piece));
    const size_t count = rows->positions.size() / 3;
    const bool binary = encoding_ == PlyEncoding::kBinary;
    const size_t rowBytes = binary ? BinaryRowBytes(normals_, uvs_, colors_) : kLineBytes;
    // The switches are captured by value, so the formatting does not reach back into this object.
    Out().Queue(BytesOf(rows->positions) + BytesOf(rows->normals) + BytesOf(rows->uvs) + BytesOf(rows->colors),
                count * rowBytes, [rows, count, binary, normals = normals_, uvs = uvs_, colors = colors_](BodyWriter& w) {
                    const Real* n = normals ? rows->normals.data() : nullptr;
                    const Real* uv = uvs ? rows->uvs.data() : nullptr;
                    const Real* color = colors ? rows->colors.data() : nullptr;
                    if (binary) WritePlyBinaryRows(w, rows->positions.data(), n, uv, count, color);
                    else WritePlyRows(w, rows->positions.data(), n, uv, count, color);
                });
}

void PlySideFile::QueueFaces(FacePiece&& piece) {
    auto faces = std::make_shared<FacePiece>(std::move(piece));
    const bool binary = encoding_ == PlyEncoding::kBinary;
    const size_t faceBytes = binary ? kBinaryFaceBytes : kLineBytes;
    const size_t count = static_cast<size_t>(faces->count);
    Out().Queue(BytesOf(faces->vertices), count * faceBytes, [faces, count, binary](BodyWriter& w) {
        // An empty list means unshared corners: the null pointer makes the writers number them
        // from faces->first.
        const int32_t* rows = faces->vertices.empty() ? nullptr : faces->vertices.data();
        if (binary) WritePlyBinaryFaces(w, rows, faces->first, count);
        else WritePlyFaces(w, rows, faces->first, count);
    });
}

}  // namespace ostrake
