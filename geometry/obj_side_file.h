#pragma once
#include <functional>
#include <vector>

#include "geometry/mesh_file_format.h"

namespace ostrake {

// The OBJ side file and its MTL companion. The body goes out kind by kind: "v" lines, "vn",
// "vt", the material lines, the faces. Normals and UVs that come in one piece with positions
// (a mesh read once) wait for the end of the vertex data; those that come in passes of their
// own (a mesh read once per kind of line, or the indexed form's lists) go out as they come.
class ObjSideFile final : public MeshFileFormat {
public:
    using MeshFileFormat::MeshFileFormat;

    VertexLayout Layout() const override { return VertexLayout::kLists; }
    std::vector<VertexKinds> Passes(const MeshContent& content) const override;
    bool WritesAccessorUVs(bool projected, int uvValueSize, size_t uvSets) override;
    void SayContent(const MeshContent& content) override;

private:
    // The most bytes of normals and UVs that a mesh may hold while its positions are written,
    // so that it is read from the host once instead of once per kind of line.
    static constexpr int64_t kHeldBytes = int64_t{8} << 20;

    // A piece of lines as it is queued.
    struct Lines {
        size_t bytes = 0, textBytes = 0;
        std::function<void(BodyWriter&)> format;
    };
    template <typename Number>
    static Lines LinesOf(std::string_view keyword, std::vector<Number>&& values, int width);

    void Start(const MeshContent& content) override;
    void QueueVertices(VertexPiece<double>&& piece) override { Take(std::move(piece)); }
    void QueueVertices(VertexPiece<float>&& piece) override { Take(std::move(piece)); }
    void FinishVertices() override;
    void QueueFaces(FacePiece&& piece) override;
    std::function<void(bool)> AfterCommit() override { return std::move(mtl_); }

    template <typename Real>
    void Take(VertexPiece<Real>&& piece);
    void Queue(Lines&& lines) { Out().Queue(lines.bytes, lines.textBytes, std::move(lines.format)); }

    bool normals_ = false, uvs_ = false;
    std::function<void(bool)> mtl_;
    std::vector<Lines> heldNormals_, heldUVs_;
};

}  // namespace ostrake
