#include "geometry/obj_writer.h"

#include "export/common/scene_paths.h"

namespace ostrake {
namespace {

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

}  // namespace

const std::string_view kMtlText =
    "# Ostrake exported to MTL\n"
    "newmtl basic\n"
    "Ka 1.0 1.0 1.0\n"
    "Kd 1.0 1.0 1.0\n"
    "Ks 0.33 0.33 0.52\n"
    "illum 5\n"
    "Ns 50.0\n";

void WriteObjMaterialLines(BodyWriter& out) { out.Append("usemtl basic\ns off\n"); }

void WriteObjFaces(BodyWriter& out, const int32_t* vertices, const int32_t* nodes, int64_t firstTriangle,
                   size_t triangleCount, bool normals, bool uvs) {
    for (size_t t = 0; t < triangleCount; ++t) {
        char* at = Put(out.Line(), 'f');
        for (size_t k = 0; k < 3; ++k) {
            const size_t corner = t * 3 + k;
            const int64_t vertex =
                vertices ? vertices[corner] + int64_t{1} : (firstTriangle + static_cast<int64_t>(t)) * 3 + static_cast<int64_t>(k) + 1;
            const int64_t node = nodes ? nodes[corner] + int64_t{1} : vertex;
            at = PutFaceCorner(at, vertex, node, normals, uvs);
        }
        out.EndLine(Put(at, '\n'));
    }
}

std::string ObjHeader(const std::string& objPath) {
    // The MTL file lies beside the OBJ, where every reader looks first; a bare name survives a
    // folder with blanks (mtllib takes a list of names) and a move of the folder.
    return "# Ostrake exported  to OBJ format\nmtllib " + FileNameOf(MtlPathOf(objPath)) + "\n";
}

std::string MtlPathOf(const std::string& objPath) { return PathWithoutExtension(objPath) + ".mtl"; }

}  // namespace ostrake
