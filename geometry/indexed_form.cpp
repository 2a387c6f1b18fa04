#include "geometry/indexed_form.h"

#include <cstring>
#include <span>

#include "export/common/finite_check.h"
#include "geometry/generated_uvs.h"
#include "geometry/mesh_reading.h"
#include "geometry/pieces.h"
#include "geometry/ply_vertex_split.h"

namespace ostrake {
namespace {

// The accessor's arrays are handed on in pieces of this many elements (vertices, nodes, rows
// or triangles).
constexpr int64_t kElementsPerPiece = 8192;

template <typename Number>
std::span<const Number> Values(const XSI::CNumberArray<Number>& array) {
    return std::span<const Number>(array.GetArray(), static_cast<size_t>(array.GetCount()));
}

// The accessor's mesh, subdivided `level` times, in world space; whether it carries the UVs of
// its first UV set is the format's rule, the colours of its first colour set the file's.
bool ReadAccessor(const XSI::Geometry& geometry, int level, const XSI::MATH::CTransformation& global,
                  const MeshSideFile& file, UVProjection projection, MeshFileFormat& format, AccessorMesh& mesh) {
    const XSI::CGeometryAccessor accessor = SubdividedAccessor(geometry, level);
    const std::vector<XSI::ClusterProperty> uvSets = accessor.GetUVs();
    const std::vector<XSI::ClusterProperty> colorSets =
        file.colors ? accessor.GetVertexColors() : std::vector<XSI::ClusterProperty>();
    const bool uvs = format.WritesAccessorUVs(projection.present, projection.valueSize, uvSets.size());
    ReadAccessorMesh(accessor, uvs ? &uvSets.front() : nullptr, global, file.normals, mesh,
                     colorSets.empty() ? nullptr : &colorSets.front());
    return uvs;
}

// Whether every number that the file writes is finite.
bool AllWrittenFinite(const AccessorMesh& mesh, bool normals, bool uvs) {
    return AllFinite(Values(mesh.positions)) && (!normals || AllFinite(Values(mesh.normals))) &&
           (!uvs || AllFinite(Values(mesh.uvs))) && AllFinite(Values(mesh.colors));
}

// The rows of the mesh: only the values that are written tell a vertex's nodes apart.
PlyVertexSplit SplitRows(const AccessorMesh& mesh, const MeshContent& content) {
    const float* normals = mesh.normals.GetArray();
    const float* uvs = mesh.uvs.GetArray();
    const float* colors = mesh.colors.GetArray();
    const bool withNormals = content.normals, withUVs = content.uvs, withColors = content.colors;
    auto sameTriple = [](const float* values, int32_t a, int32_t b) {
        return values[a * 3] == values[b * 3] && values[a * 3 + 1] == values[b * 3 + 1] &&
               values[a * 3 + 2] == values[b * 3 + 2];
    };
    auto same = [=](int32_t a, int32_t b) {
        if (withNormals && !sameTriple(normals, a, b)) return false;
        if (withColors && !sameTriple(colors, a, b)) return false;
        return !withUVs || (uvs[a * 2] == uvs[b * 2] && uvs[a * 2 + 1] == uvs[b * 2 + 1]);
    };
    auto key = [=](int32_t node) {
        uint64_t key = 0;
        auto mix = [&](float value) {
            uint32_t bits;
            value += 0.0f;  // -0 and 0 are the same value
            std::memcpy(&bits, &value, sizeof bits);
            key = (key ^ bits) * 0x9E3779B97F4A7C15ull;
        };
        for (int k = 0; withNormals && k < 3; ++k) mix(normals[node * 3 + k]);
        for (int k = 0; withUVs && k < 2; ++k) mix(uvs[node * 2 + k]);
        for (int k = 0; withColors && k < 3; ++k) mix(colors[node * 3 + k]);
        return key;
    };
    return PlyVertexSplit(mesh.vertices.GetArray(), mesh.nodes.GetArray(), mesh.Corners(),
                          static_cast<size_t>(mesh.vertexCount), same, key);
}

// Rows: one for each distinct vertex, normal and UV; the faces name rows.
void HandRows(const AccessorMesh& mesh, MeshContent content, MeshFileFormat& format) {
    PlyVertexSplit split = SplitRows(mesh, content);
    content.rows = split.RowCount();
    format.Open(content);
    const double* positions = mesh.positions.GetArray();
    const float* normals = mesh.normals.GetArray();
    const float* uvs = mesh.uvs.GetArray();
    const float* colors = mesh.colors.GetArray();
    VertexPiece<float> rows;
    auto handRows = [&] {
        if (!rows.positions.empty()) format.Vertices(std::move(rows));
        rows = {};
    };
    split.EachRow([&](int32_t vertex, int32_t node) {
        const double* position = positions + static_cast<size_t>(vertex) * 3;
        rows.positions.insert(rows.positions.end(), position, position + 3);
        if (content.normals) rows.normals.insert(rows.normals.end(), normals + node * 3, normals + node * 3 + 3);
        if (content.uvs) rows.uvs.insert(rows.uvs.end(), uvs + node * 2, uvs + node * 2 + 2);
        if (content.colors) rows.colors.insert(rows.colors.end(), colors + node * 3, colors + node * 3 + 3);
        if (rows.positions.size() / 3 == kElementsPerPiece) handRows();
    });
    handRows();
    format.EndVertices();
    const int32_t* cornerRows = split.CornerRows().data();
    EachPiece(mesh.triangleCount, kElementsPerPiece, [&](int64_t first, int64_t count) {
        format.Faces({first, count, Slice(cornerRows, first, count, 3), {}});
        return true;
    });
}

// One kind of vertex data as a list of its own, `width` values an element.
template <typename Number>
void HandList(const XSI::CNumberArray<Number>& array, int width, std::vector<Number> VertexPiece<float>::*kind,
              MeshFileFormat& format) {
    EachPiece(array.GetCount() / width, kElementsPerPiece, [&](int64_t first, int64_t count) {
        VertexPiece<float> piece;
        piece.*kind = Slice(array.GetArray(), first, count, width);
        format.Vertices(std::move(piece));
        return true;
    });
}

// Lists: the positions by vertex, then the normals and the UVs by node; the faces name a vertex
// and a node for each corner.
void HandLists(const AccessorMesh& mesh, const MeshContent& content, MeshFileFormat& format) {
    format.Open(content);
    HandList(mesh.positions, 3, &VertexPiece<float>::positions, format);
    if (content.normals) HandList(mesh.normals, 3, &VertexPiece<float>::normals, format);
    if (content.uvs) HandList(mesh.uvs, 2, &VertexPiece<float>::uvs, format);
    format.EndVertices();
    EachPiece(mesh.triangleCount, kElementsPerPiece, [&](int64_t first, int64_t count) {
        format.Faces({first, count, Slice(mesh.vertices.GetArray(), first, count, 3),
                      Slice(mesh.nodes.GetArray(), first, count, 3)});
        return true;
    });
}

}  // namespace

bool WriteIndexedForm(const XSI::Geometry& geometry, int level, const XSI::MATH::CTransformation& global,
                      UVProjection projection, MeshSideFile& file, MeshFileFormat& format) {
    AccessorMesh mesh;
    const bool hasUVs = ReadAccessor(geometry, level, global, file, projection, format, mesh);
    const bool generate = GeneratesUVs(hasUVs, file);
    if (!AllWrittenFinite(mesh, file.normals, hasUVs)) return false;
    if (generate) {
        GenerateNodeUVs(Values(mesh.positions), mesh.vertexCount, mesh.vertices.GetArray(), mesh.nodes.GetArray(),
                        mesh.Corners(), mesh.uvs);
    }
    const MeshContent content{MeshForm::kIndexed, file.normals, hasUVs || generate, mesh.vertexCount, mesh.triangleCount,
                              mesh.colors.GetCount() > 0};
    if (format.Layout() == VertexLayout::kRows) HandRows(mesh, content, format);
    else HandLists(mesh, content, format);
    format.End();
    return true;
}

}  // namespace ostrake
