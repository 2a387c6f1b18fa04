/*
 * Passes a form's calls on to the format's own hooks; a dry run only says the file's messages and
 * drops the pieces.
 */
#include "geometry/mesh_file_format.h"

namespace ostrake {

MeshFileFormat::~MeshFileFormat() = default;

void MeshFileFormat::Open(const MeshContent& content) {
    SayContent(content);
    if (!file_.dryRun) Start(content);
}

void MeshFileFormat::Vertices(VertexPiece<double>&& piece) {
    if (!file_.dryRun) QueueVertices(std::move(piece));
}

void MeshFileFormat::Vertices(VertexPiece<float>&& piece) {
    if (!file_.dryRun) QueueVertices(std::move(piece));
}

void MeshFileFormat::Faces(FacePiece&& piece) {
    if (!file_.dryRun) QueueFaces(std::move(piece));
}

void MeshFileFormat::End() {
    if (!file_.dryRun) out_->Finish(AfterCommit());
}

void MeshFileFormat::Abandon() {
    // No writer exists before Start makes the file, nor in a dry run, so giving up then does
    // nothing.
    if (out_) out_->Abandon();
}

}  // namespace ostrake
