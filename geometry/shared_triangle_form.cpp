/*
 * Turns a host triangulation into rows and faces for a mesh file format in three walks over the
 * triangles. The first feeds the corners to CornerValues and SharedCorners, which settle between
 * them which corners make one row; the second reads the values of one corner per row and streams
 * them through RowPieces; the third looks up the row of each corner. The row count must be known
 * before the format is opened, so nothing reaches the format until the first walk has succeeded. A
 * failure in the second walk abandons the format.
 */
#include "geometry/shared_triangle_form.h"

#include "export/common/finite_check.h"
#include "geometry/corner_values.h"
#include "geometry/generated_uvs.h"
#include "geometry/mesh_reading.h"
#include "geometry/pieces.h"
#include "geometry/shared_corners.h"

namespace ostrake {
namespace {

// Rows are handed on in pieces of as many rows as a piece of triangles has corners.
constexpr size_t kRowsPerPiece = size_t{3} * kTrianglesPerPiece;

// First pass: every corner's host vertex; with generated UVs also the box of the positions,
// from each vertex's first corner (all its corners have its position). False when a position is
// not finite.
bool FindRows(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global, bool generate,
              CornerValues& values, SharedCorners& shared, GeneratedMapping& mapping) {
    const NormalTransform normalTransform(global);
    std::vector<double> positions;
    const bool finite = EachPiece(triangles.GetCount(), kTrianglesPerPiece, [&](int64_t first, int64_t count) {
        positions.clear();
        for (int t = static_cast<int>(first); t < first + count; ++t) {
            const XSI::Triangle triangle = triangles.GetItem(t);
            const XSI::CLongArray vertices = triangle.GetIndexArray();
            const XSI::CTriangleVertexRefArray points = triangle.GetPoints();
            for (int k = 0; k < 3; ++k) {
                // Corners are numbered three to a triangle: corner 2 of triangle 5 is 5 * 3 + 2 =
                // 17. HandFaces must number them the same way to find the rows again.
                const uint32_t corner = static_cast<uint32_t>(t) * 3 + static_cast<uint32_t>(k);
                const XSI::TriangleVertex point = points.GetItem(k);
                // Noted before it is added, because the callbacks given to SharedCorners compare
                // corners by what `values` holds.
                values.Note(corner, point);
                if (!shared.Add(corner, static_cast<uint32_t>(vertices[k])) || !generate) continue;
                // Grows the list before taking the address, since resizing may move its storage.
                positions.resize(positions.size() + 3);
                ReadCorner(point, global, normalTransform, {.positions = true}, &positions[positions.size() - 3],
                           nullptr, nullptr);
            }
        }
        // Checked before the box takes them in, so that a NaN or infinity never reaches the
        // mapping. Without generated UVs the list is empty here.
        if (!AllFinite(positions)) return false;
        mapping.Include(positions);
        return true;
    });
    // Also runs after a failed walk; the caller then returns without using the mapping.
    mapping.Fix();
    return finite;
}

// A piece of rows on its way to the format.
class RowPieces {
public:
    RowPieces(CornerRequest request, const GeneratedMapping* mapping, MeshFileFormat& format)
        : request_(request), mapping_(mapping), format_(format) {}

    // Room for the values of one more row.
    void Next(double*& position, double*& normal, double*& uv, double*& color);
    // Hands the rows on; false, handing nothing more, once a number is not finite.
    bool Hand();
    bool Full() const { return rows_ == kRowsPerPiece; }

private:
    const CornerRequest request_;
    // Null unless the UVs are generated. Not owned, so the mapping must outlive this object.
    const GeneratedMapping* mapping_;
    MeshFileFormat& format_;
    CornerMesh piece_;
    // Rows given out since the last hand-over, which is also the index of the next free row.
    size_t rows_ = 0;
    bool finite_ = true;
};

// Points at the row's place in the current piece: row 4 starts at positions[12] and uvs[8]. A kind
// that was not requested gets nullptr. The pointers hold until Hand, which has to be called once
// the piece is Full, as a further row would lie past the arrays.
void RowPieces::Next(double*& position, double*& normal, double*& uv, double*& color) {
    if (rows_ == 0) {
        // Sized for a whole piece at its first row, so that the rows after it cause no
        // reallocation.
        piece_.positions.resize(kRowsPerPiece * 3);
        piece_.normals.resize(request_.normals ? kRowsPerPiece * 3 : 0);
        piece_.uvs.resize(request_.uvs ? kRowsPerPiece * 2 : 0);
        piece_.colors.resize(request_.colors ? kRowsPerPiece * 3 : 0);
    }
    position = &piece_.positions[rows_ * 3];
    normal = request_.normals ? &piece_.normals[rows_ * 3] : nullptr;
    uv = request_.uvs ? &piece_.uvs[rows_ * 2] : nullptr;
    color = request_.colors ? &piece_.colors[rows_ * 3] : nullptr;
    ++rows_;
}

bool RowPieces::Hand() {
    if (rows_ == 0 || !finite_) return finite_;
    // Cuts the arrays to the rows in use: a last piece of 5 rows keeps 15 position numbers and 10
    // UV numbers.
    piece_.positions.resize(rows_ * 3);
    piece_.normals.resize(request_.normals ? rows_ * 3 : 0);
    piece_.uvs.resize(request_.uvs ? rows_ * 2 : 0);
    piece_.colors.resize(request_.colors ? rows_ * 3 : 0);
    rows_ = 0;
    finite_ = AllFinite(piece_.positions) && AllFinite(piece_.normals) && AllFinite(piece_.uvs) &&
              AllFinite(piece_.colors);
    if (!finite_) return false;
    // Has to come before the move below, which takes the positions that the UVs are made from.
    if (mapping_) GenerateCornerUVs(*mapping_, piece_);
    format_.Vertices(
        {std::move(piece_.positions), std::move(piece_.normals), std::move(piece_.uvs), std::move(piece_.colors)});
    piece_ = {};
    return true;
}

// Second pass: the rows in vertex order, each with the values of the corner that stands for it.
// False when a number is not finite.
bool HandRows(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global,
              const MeshContent& content, const GeneratedMapping* mapping, SharedCorners& shared,
              MeshFileFormat& format) {
    const NormalTransform normalTransform(global);
    // Generated UVs are not asked of the host; Hand fills them in from the positions.
    const CornerRequest request{true, content.normals, content.uvs && !mapping, content.colors};
    RowPieces pieces(request, mapping, format);
    bool finite = true;
    shared.EachRow([&](uint32_t, uint32_t corner) {
        // The callback returns nothing that could end the walk, so after a failure the remaining
        // rows are passed over.
        if (!finite) return;
        double *position, *normal, *uv, *color;
        pieces.Next(position, normal, uv, color);
        ReadCorner(CornerAt(triangles, corner), global, normalTransform, request, position, normal, uv, color);
        if (pieces.Full()) finite = pieces.Hand();
    });
    // Hands on the last, partly filled piece. When the last row just filled a piece, no rows are
    // waiting and Hand returns true.
    return finite && pieces.Hand();
}

// Third pass: the faces, each corner naming its row.
void HandFaces(const XSI::CTriangleRefArray& triangles, const SharedCorners& shared, MeshFileFormat& format) {
    EachPiece(triangles.GetCount(), kTrianglesPerPiece, [&](int64_t first, int64_t count) {
        FacePiece piece{first, count, std::vector<int32_t>(static_cast<size_t>(count) * 3), {}};
        int32_t* rows = piece.vertices.data();
        for (int t = static_cast<int>(first); t < first + count; ++t) {
            const XSI::CLongArray vertices = triangles.GetItem(t).GetIndexArray();
            for (int k = 0; k < 3; ++k) {
                const uint32_t corner = static_cast<uint32_t>(t) * 3 + static_cast<uint32_t>(k);
                *rows++ = static_cast<int32_t>(shared.RowOf(corner, static_cast<uint32_t>(vertices[k])));
            }
        }
        format.Faces(std::move(piece));
        return true;
    });
}

}  // namespace

bool WriteSharedTriangleForm(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global,
                             bool generate, MeshContent content, MeshFileFormat& format) {
    // Declared before `shared`, whose callbacks refer to it. Generated UVs are left out of the
    // comparison: they follow from the position, which the corners of a vertex have in common.
    CornerValues values(triangles, global, content.normals, content.uvs && !generate, content.colors);
    SharedCorners shared([&](uint32_t a, uint32_t b) { return values.Same(a, b); },
                         [&](uint32_t corner) { return values.Key(corner); });
    GeneratedMapping mapping;
    if (!FindRows(triangles, global, generate, values, shared, mapping)) return false;
    content.rows = shared.RowCount();
    format.Open(content);
    if (!HandRows(triangles, global, content, generate ? &mapping : nullptr, shared, format)) {
        format.Abandon();
        return false;
    }
    format.EndVertices();
    HandFaces(triangles, shared, format);
    format.End();
    return true;
}

}  // namespace ostrake
