#include "geometry/triangle_form.h"

#include <functional>

#include "export/common/finite_check.h"
#include "geometry/generated_uvs.h"
#include "geometry/mesh_reading.h"
#include "geometry/pieces.h"
#include "geometry/shared_corners.h"
#include "geometry/shared_triangle_form.h"

namespace ostrake {
namespace {

// The host's triangulation in world space, read a pass at a time. A mesh with generated UVs
// gets them in place of the host's: from the positions, once the box of them all is known.
class CornerReading {
public:
    CornerReading(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global, bool generate)
        : triangles_(triangles), global_(global), normalTransform_(global), triangleCount_(triangles.GetCount()),
          generate_(generate) {}

    // The box of the generated UVs, from a pass of its own when the first pass that brings
    // UVs would come before every position. False when a position is not finite.
    bool BoxBefore(const std::vector<VertexKinds>& passes);
    // Reads the pieces of one pass and hands each on; false as soon as a number is not finite.
    bool Pass(VertexKinds kinds, const std::function<void(VertexPiece<double>&&)>& take);

private:
    bool Read(int64_t first, int64_t count, CornerRequest request, CornerMesh& piece) const {
        ReadCorners(triangles_, static_cast<int>(first), static_cast<int>(count), global_, normalTransform_, request, piece);
        return AllFinite(piece.positions) && AllFinite(piece.normals) && AllFinite(piece.uvs) && AllFinite(piece.colors);
    }

    const XSI::CTriangleRefArray& triangles_;
    const XSI::MATH::CTransformation& global_;
    const NormalTransform normalTransform_;
    const int triangleCount_;
    const bool generate_;
    GeneratedMapping mapping_;
    bool boxFixed_ = false;
};

bool CornerReading::BoxBefore(const std::vector<VertexKinds>& passes) {
    if (!generate_) return true;
    for (const VertexKinds& pass : passes) {
        if (pass.uvs) break;
        if (pass.positions) return true;  // that pass takes the box
    }
    const bool finite = EachPiece(triangleCount_, kTrianglesPerPiece, [&](int64_t first, int64_t count) {
        CornerMesh piece;
        if (!Read(first, count, {.positions = true}, piece)) return false;
        mapping_.Include(piece.positions);
        return true;
    });
    mapping_.Fix();
    boxFixed_ = true;
    return finite;
}

bool CornerReading::Pass(VertexKinds kinds, const std::function<void(VertexPiece<double>&&)>& take) {
    const bool generateUVs = generate_ && kinds.uvs;
    const bool takeBox = generate_ && !boxFixed_ && kinds.positions;
    const CornerRequest request{kinds.positions || generateUVs, kinds.normals, kinds.uvs && !generate_, kinds.colors};
    const bool finite = EachPiece(triangleCount_, kTrianglesPerPiece, [&](int64_t first, int64_t count) {
        CornerMesh piece;
        if (!Read(first, count, request, piece)) return false;
        if (takeBox) mapping_.Include(piece.positions);
        if (generateUVs) GenerateCornerUVs(mapping_, piece);
        if (!kinds.positions) piece.positions = {};  // read for the UVs only
        take({std::move(piece.positions), std::move(piece.normals), std::move(piece.uvs), std::move(piece.colors)});
        return true;
    });
    if (takeBox) {
        mapping_.Fix();
        boxFixed_ = true;
    }
    return finite;
}

}  // namespace

bool WriteTriangleForm(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global, bool hasUVs,
                       MeshSideFile& file, MeshFileFormat& format) {
    const int triangleCount = triangles.GetCount();
    const bool generate = GeneratesUVs(hasUVs, file);
    const MeshContent content{MeshForm::kTriangles, file.normals, hasUVs || generate, int64_t{3} * triangleCount,
                              triangleCount, file.colors};
    if (format.SharesTriangleCorners() && content.rows <= SharedCorners::kMaxCorners) {
        return WriteSharedTriangleForm(triangles, global, generate, content, format);
    }
    const std::vector<VertexKinds> passes = format.Passes(content);
    CornerReading reading(triangles, global, generate);
    if (!reading.BoxBefore(passes)) return false;
    format.Open(content);
    for (const VertexKinds& pass : passes) {
        if (!reading.Pass(pass, [&](VertexPiece<double>&& piece) { format.Vertices(std::move(piece)); })) {
            format.Abandon();
            return false;
        }
    }
    format.EndVertices();
    EachPiece(triangleCount, kTrianglesPerPiece, [&](int64_t first, int64_t count) {
        format.Faces({first, count, {}, {}});
        return true;
    });
    format.End();
    return true;
}

}  // namespace ostrake
