#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/body_writer.h"

namespace ostrake {

// The OBJ syntax, a line kind at a time, for the pieces of a body. The body after the file's
// two header lines: "v" lines, "vn" lines with normals, "vt" lines with UVs, the material lines
// ("usemtl basic", "s off"), then one face line per triangle.

// `count` lines "<keyword> a b ..." of `width` values each, the values `stride` apart.
template <typename Number>
void WriteObjLines(BodyWriter& out, std::string_view keyword, const Number* values, size_t count, size_t stride,
                   int width) {
    for (size_t i = 0; i < count; ++i, values += stride) {
        out.EndLine(Put(out.Numbers(Put(out.Line(), keyword), values, width), '\n'));
    }
}

void WriteObjMaterialLines(BodyWriter& out);

// Face lines of `triangleCount` triangles whose corners name, 1-based, their vertex and (with
// normals or UVs) their texture coordinate and normal, which share an index. Triangle form
// (`vertices` null): the corners from 3 x `firstTriangle` on, each its own vertex, texture
// coordinate and normal. Indexed form: three vertex and three node indices per triangle.
void WriteObjFaces(BodyWriter& out, const int32_t* vertices, const int32_t* nodes, int64_t firstTriangle,
                   size_t triangleCount, bool normals, bool uvs);

// The OBJ file's two header lines, the "mtllib" line naming its MTL companion by its bare file
// name.
std::string ObjHeader(const std::string& objPath);
// The MTL companion of an OBJ file: the OBJ path with ".mtl" for its extension, and its text.
std::string MtlPathOf(const std::string& objPath);
extern const std::string_view kMtlText;

}  // namespace ostrake
