#pragma once
#include <vector>

#include "geometry/mesh_file_format.h"

namespace ostrake {

// The PLY side file, ASCII: the header with both counts, a row per vertex with its normal and
// UV, then the faces. A row needs every kind at once, so the vertex data comes in one pass.
class PlySideFile final : public MeshFileFormat {
public:
    using MeshFileFormat::MeshFileFormat;

    VertexLayout Layout() const override { return VertexLayout::kRows; }
    std::vector<VertexKinds> Passes(const MeshContent& content) const override {
        return {{true, content.normals, content.uvs}};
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

    bool normals_ = false, uvs_ = false;
};

}  // namespace ostrake
