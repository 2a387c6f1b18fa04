#include "geometry/ply_side_file.h"

#include <memory>

#include "geometry/pieces.h"
#include "geometry/ply_writer.h"

namespace ostrake {

void PlySideFile::Start(const MeshContent& content) {
    normals_ = content.normals;
    uvs_ = content.uvs;
    MakeFile(PlyHeader(content.rows, content.faces, content.normals, content.uvs));
}

template <typename Real>
void PlySideFile::QueueRows(VertexPiece<Real>&& piece) {
    auto rows = std::make_shared<VertexPiece<Real>>(std::move(piece));
    const size_t count = rows->positions.size() / 3;
    Out().Queue(BytesOf(rows->positions) + BytesOf(rows->normals) + BytesOf(rows->uvs), count * kLineBytes,
                [rows, count, normals = normals_, uvs = uvs_](BodyWriter& w) {
                    WritePlyRows(w, rows->positions.data(), normals ? rows->normals.data() : nullptr,
                                 uvs ? rows->uvs.data() : nullptr, count);
                });
}

void PlySideFile::QueueFaces(FacePiece&& piece) {
    auto faces = std::make_shared<FacePiece>(std::move(piece));
    Out().Queue(BytesOf(faces->vertices), static_cast<size_t>(faces->count) * kLineBytes, [faces](BodyWriter& w) {
        WritePlyFaces(w, faces->vertices.empty() ? nullptr : faces->vertices.data(), faces->first,
                      static_cast<size_t>(faces->count));
    });
}

}  // namespace ostrake
