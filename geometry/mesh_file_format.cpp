#include "geometry/mesh_file_format.h"

#include <string>

namespace ostrake {

MeshFileFormat::~MeshFileFormat() = default;

void MeshFileFormat::Open(const MeshContent& content) {
    if (file_.digest.Active()) {
        const std::string encoding = Encoding().empty() ? "" : " " + std::string(Encoding());
        file_.digest.Note(std::string(content.form == MeshForm::kTriangles ? "triangles " : "indexed ") +
                          std::string(file_.type) + encoding + (content.normals ? " normals" : "") +
                          (content.uvs ? " uvs" : "") + " " + std::to_string(content.rows) + " " +
                          std::to_string(content.faces));
    }
    if (!file_.digest.Only()) Start(content);
}

template <typename Real>
void MeshFileFormat::Note(const VertexPiece<Real>& piece) {
    file_.digest.Note(piece.positions);
    file_.digest.Note(piece.normals);
    file_.digest.Note(piece.uvs);
}

void MeshFileFormat::Vertices(VertexPiece<double>&& piece) {
    Note(piece);
    if (!file_.digest.Only()) QueueVertices(std::move(piece));
}

void MeshFileFormat::Vertices(VertexPiece<float>&& piece) {
    Note(piece);
    if (!file_.digest.Only()) QueueVertices(std::move(piece));
}

void MeshFileFormat::Faces(FacePiece&& piece) {
    const int64_t range[2] = {piece.first, piece.count};
    file_.digest.Note(range, sizeof range);
    file_.digest.Note(piece.vertices);
    file_.digest.Note(piece.nodes);
    if (!file_.digest.Only()) QueueFaces(std::move(piece));
}

void MeshFileFormat::End() {
    if (file_.digest.Only()) return;
    if (file_.digest.NamesEarlierFile()) out_->Abandon();
    else out_->Finish(AfterCommit());
}

void MeshFileFormat::Abandon() {
    if (out_) out_->Abandon();
}

}  // namespace ostrake
