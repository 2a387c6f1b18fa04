#include "geometry/obj_writer.h"

#include "export/file_output.h"
#include "export/scene_paths.h"
#include "plugin/messages.h"

namespace ostrake {
namespace {

constexpr const char* kMtl =
    "# Ostrake exported to MTL\n"
    "newmtl basic\n"
    "Ka 1.0 1.0 1.0\n"
    "Kd 1.0 1.0 1.0\n"
    "Ks 0.33 0.33 0.52\n"
    "illum 5\n"
    "Ns 50.0\n";

template <typename Number>
void WriteLine(BodyWriter& out, std::string_view keyword, const Number* values, int count) {
    out.EndLine(Put(out.Numbers(Put(out.Line(), keyword), values, count), '\n'));
}

// One keyword line per element: `stride` values apart, the first `count` of them written.
template <typename Number>
void WriteLines(BodyWriter& out, std::string_view keyword, const std::vector<Number>& values, size_t stride, int count) {
    for (size_t at = 0; at + stride <= values.size(); at += stride) WriteLine(out, keyword, values.data() + at, count);
}

// " v", " v/t", " v//n" or " v/t/n", 1-based; texture coordinate and normal share an index.
char* PutFaceCorner(char* at, int64_t vertex, int64_t node, bool normals, bool uvs) {
    at = PutInteger(Put(at, ' '), vertex);
    if (!normals && !uvs) return at;
    char index[kMaxNumberText];
    const std::string_view text(index, static_cast<size_t>(PutInteger(index, node) - index));
    if (uvs) at = Put(Put(at, '/'), text);
    if (normals) at = Put(Put(at, uvs ? "/" : "//"), text);
    return at;
}

void WriteFaces(BodyWriter& out, const int32_t* vertices, const int32_t* nodes, int32_t triangleCount, bool normals,
                bool uvs) {
    for (int32_t t = 0; t < triangleCount; ++t) {
        char* at = Put(out.Line(), 'f');
        for (int k = 0; k < 3; ++k) {
            const size_t corner = static_cast<size_t>(t) * 3 + static_cast<size_t>(k);
            const int64_t vertex = vertices ? vertices[corner] + int64_t{1} : static_cast<int64_t>(corner) + 1;
            const int64_t node = nodes ? nodes[corner] + int64_t{1} : vertex;
            at = PutFaceCorner(at, vertex, node, normals, uvs);
        }
        out.EndLine(Put(at, '\n'));
    }
}

void WriteMaterialLines(BodyWriter& out) { out.Append("usemtl basic\ns off\n"); }

}  // namespace

void BuildObjBody(const CornerMesh& mesh, bool normals, bool uvs, BodyWriter& out) {
    WriteLines(out, "v", mesh.positions, 3, 3);
    if (normals) WriteLines(out, "vn", mesh.normals, 3, 3);
    if (uvs) WriteLines(out, "vt", mesh.uvs, 2, 2);
    WriteMaterialLines(out);
    WriteFaces(out, nullptr, nullptr, mesh.triangleCount, normals, uvs);
}

void BuildObjBody(const IndexedMesh& mesh, bool normals, bool uvs, BodyWriter& out) {
    WriteLines(out, "v", mesh.vertexPositions, 3, 3);
    if (normals) WriteLines(out, "vn", mesh.nodeNormals, 3, 3);
    if (uvs) WriteLines(out, "vt", mesh.nodeUVs, 3, 2);
    WriteMaterialLines(out);
    if (uvs && !normals) Log("Sin normales y con UV ON");
    WriteFaces(out, mesh.triangleVertexIndices.data(), mesh.triangleNodeIndices.data(), mesh.triangleCount, normals, uvs);
}

void WriteObjFiles(const std::string& objPath, const BodySource& body) {
    const std::string mtlPath = PathWithoutExtension(objPath) + ".mtl";
    // The MTL file lies beside the OBJ, where every reader looks first; a bare name survives a
    // folder with blanks (mtllib takes a list of names) and a move of the folder.
    const std::string header = "# Ostrake exported  to OBJ format\nmtllib " + FileNameOf(mtlPath) + "\n";
    if (!WriteBodyFile(objPath, header, body)) return;
    WriteFileAtomically(mtlPath, kMtl);
    LogDebug(" Geometry file data writed: " + objPath);
}

}  // namespace ostrake
