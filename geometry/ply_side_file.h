#pragma once
#include <vector>

#include "geometry/mesh_file_format.h"
#include "geometry/ply_writer.h"

namespace ostrake {

// The PLY side file, ASCII or binary: the header with both counts, a row per vertex with its
// normal and UV, then the faces. A row needs every kind at once, so the vertex data comes in one
// pass. The binary file shares the triangle form's corners that are one vertex.
class PlySideFile final : public MeshFileFormat {
public:
    PlySideFile(MeshSideFile& file, PlyEncoding encoding) : MeshFileFormat(file), encoding_(encoding) {}

    VertexLayout Layout() const override { return VertexLayout::kRows; }
    bool SharesTriangleCorners() const override { return encoding_ == PlyEncoding::kBinary; }
    std::string_view Encoding() const override { return encoding_ == PlyEncoding::kBinary ? "binary" : ""; }
    std::vector<VertexKinds> Passes(const MeshContent& content) const override {
        return {{true, content.normals, content.uvs, content.colors}};
    }
    // The accessor's UVs, even where the material has no projection.
    bool WritesAccessorUVs(bool, int, size_t uvSets) override { return uvSets > 0; }

private:
    void Start(const MeshContent& content) override;
    void QueueVertices(VertexPiece<double>&& piece) override { QueueRows(std::move(piece)); }
    void QueueVertices(VertexPiece<float>&& piece) override { QueueRows(std::move(piece)); }
    void QueueFaces(FacePiece&& piece) override;

    template <typename Real>
    void QueueRows(VertexPiece<Real>&& piece);

    const PlyEncoding encoding_;
    bool normals_ = false, uvs_ = false, colors_ = false;
};

}  // namespace ostrake
