#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "geometry/mesh_side_file.h"
#include "geometry/side_file_writer.h"

namespace ostrake {

// The two ways a mesh is read: the host's own triangulation corner by corner, or the geometry
// accessor subdivided to the render level.
enum class MeshForm { kTriangles, kIndexed };

// The kinds of vertex data that a pass over a mesh, or a piece of one, carries.
struct VertexKinds {
    bool positions = false, normals = false, uvs = false, colors = false;
};

// How a format takes the vertex data of an indexed mesh:
// - lists: each kind a list of its own, positions by vertex, normals and UVs by node; a face
//   names a vertex and a node for each corner;
// - rows: one row for each distinct vertex, normal and UV that corners use; a face names a row
//   for each corner.
// In the triangle form, where every corner is a vertex and a node of its own, the two are one,
// unless the format shares the corners that are one vertex (SharesTriangleCorners).
enum class VertexLayout { kLists, kRows };

// What a side file holds, as its header takes it: the form, the kinds of vertex
// data beside the positions, and the counts of vertex rows (corners in the triangle form, or its
// shared rows; vertices or rows in the indexed form) and of faces.
struct MeshContent {
    MeshForm form = MeshForm::kTriangles;
    bool normals = false, uvs = false;
    int64_t rows = 0, faces = 0;
    bool colors = false;  // the vertex colours, red, green and blue (PLY only)
};

// A piece of vertex data: of each kind it carries one entry per row, a position, a normal or a
// colour three values, a UV two (u, v). Normals and UVs are doubles in the triangle form and floats in
// the indexed form (the accessor's own), and are written as what they are.
template <typename Real>
struct VertexPiece {
    std::vector<double> positions;
    std::vector<Real> normals, uvs, colors;
};

// A piece of faces: the triangles [first, first + count). In the triangle form every corner is
// its own vertex and the lists are empty; in the indexed form they hold three entries a
// triangle: `vertices` the vertex (lists) or the row (rows) of each corner, `nodes` its node
// (lists).
struct FacePiece {
    int64_t first = 0, count = 0;
    std::vector<int32_t> vertices, nodes;
};

// One mesh's side file in one format, driven by a form's pipeline on the calling thread: Open
// (the header), the vertex pieces pass by pass, EndVertices, the face pieces, End. The pieces
// are formatted on the export's workers and written in order; End commits the file.
// For a dry run (MeshSideFile::dryRun) nothing is made or written: the pieces are dropped.
class MeshFileFormat {
public:
    explicit MeshFileFormat(MeshSideFile& file) : file_(file) {}
    virtual ~MeshFileFormat();
    MeshFileFormat(const MeshFileFormat&) = delete;
    MeshFileFormat& operator=(const MeshFileFormat&) = delete;

    virtual VertexLayout Layout() const = 0;
    // Whether the triangle form writes the corners that are one vertex (the host's vertex, with
    // the same written normal and UV) as one row, its faces naming rows; else every corner is a
    // row of its own.
    virtual bool SharesTriangleCorners() const { return false; }
    // What sets this writer's files apart from those of another writer of the same type (its
    // encoding), for the digest of what decides the file; empty for none.
    virtual std::string_view Encoding() const { return {}; }
    // The passes over the corners of the triangle form, in order, with the kinds each brings.
    virtual std::vector<VertexKinds> Passes(const MeshContent& content) const = 0;
    // Whether the indexed form writes the accessor's UVs: from whether the material has a UV
    // projection (and its value size) and the number of UV sets that the accessor reports.
    virtual bool WritesAccessorUVs(bool projected, int uvValueSize, size_t uvSets) = 0;
    // The messages of a file of that content, said as it is opened (and by a frame whose file an
    // earlier frame wrote, which says what the file says).
    virtual void SayContent(const MeshContent& content) {}

    void Open(const MeshContent& content);
    void Vertices(VertexPiece<double>&& piece);
    void Vertices(VertexPiece<float>&& piece);
    void EndVertices() {
        if (!file_.dryRun) FinishVertices();
    }
    void Faces(FacePiece&& piece);
    void End();
    // Gives the file up with its companions: a number would not be finite.
    void Abandon();

protected:
    // About what one line of text takes, for the budget of bytes in flight.
    static constexpr size_t kLineBytes = 64;

    // Makes the file (MakeFile) and its companions, and writes the header.
    virtual void Start(const MeshContent& content) = 0;
    virtual void QueueVertices(VertexPiece<double>&& piece) = 0;
    virtual void QueueVertices(VertexPiece<float>&& piece) = 0;
    virtual void FinishVertices() {}
    virtual void QueueFaces(FacePiece&& piece) = 0;
    // What runs once the file is committed (true) or has failed (false), on the thread that
    // wrote its last piece.
    virtual std::function<void(bool committed)> AfterCommit() { return {}; }

    const MeshSideFile& File() const { return file_; }
    void MakeFile(std::string_view header) { out_.emplace(file_.path, header); }
    SideFileWriter& Out() { return *out_; }

private:
    MeshSideFile& file_;
    std::optional<SideFileWriter> out_;
};

}  // namespace ostrake
