/*
 * Compares corners of a triangulation by the normal, UV and colour they write. Same tries the node
 * indices, then a remembered outcome, then the host's doubles and last the converted floats, so
 * the costlier steps run only when the cheaper ones leave the answer open. Key hashes the same
 * floats, which keeps it in step with Same.
 */
#include "geometry/corner_values.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "geometry/ply_values.h"

namespace ostrake {

// Corner 7 is point 1 of triangle 2.
XSI::TriangleVertex CornerAt(const XSI::CTriangleRefArray& triangles, uint32_t corner) {
    return triangles.GetItem(static_cast<int>(corner / 3)).GetPoints().GetItem(static_cast<int>(corner % 3));
}

void CornerValues::Read(const XSI::TriangleVertex& point, Node& node) const {
    node.node = point.GetIndex();
    // The remembered outcome belonged to the node that held this place before.
    node.comparedWith = kNoCorner;
    double* values = node.values;
    // Values not asked for stay 0, so the memcmp of whole nodes cannot differ in them.
    std::fill(values, values + kValues, 0.0);
    if (normals_) {
        const XSI::MATH::CVector3 normal = point.GetNormal();
        values[0] = normal.GetX();
        values[1] = normal.GetY();
        values[2] = normal.GetZ();
    }
    if (uvs_) {
        const XSI::CUV uv = point.GetUV();
        values[3] = uv.u;
        values[4] = uv.v;
    }
    if (colors_) {
        const XSI::CVertexColor color = point.GetColor();
        values[5] = color.r;
        values[6] = color.g;
        values[7] = color.b;
    }
}

bool CornerValues::Same(uint32_t a, uint32_t b) {
    if (!Compares()) return true;
    const XSI::TriangleVertex earlier = PointOf(a), later = PointOf(b);
    if (earlier.GetIndex() == later.GetIndex()) return true;
    Node& second = NodeOf(later);
    if (second.comparedWith == a) return second.same;
    // The earlier node is kept too, unless the two would share a place.
    Node spare;
    // Nodes 5 and 32773 share place 5: reading the earlier one there would overwrite `second`,
    // which is still in use.
    const bool apart = PlaceOf(earlier.GetIndex()) != PlaceOf(later.GetIndex());
    if (!apart) Read(earlier, spare);
    const Node& first = apart ? NodeOf(earlier) : spare;
    second.comparedWith = a;
    second.same = SameValues(first, second);
    return second.same;
}

// Needs at least one kind of value asked for, as nodes_ is empty otherwise. Equal keys do not
// prove equal values.
uint64_t CornerValues::Key(uint32_t corner) {
    float floats[kValues];
    const int count = Written(NodeOf(PointOf(corner)), floats);
    uint64_t key = 0;
    for (int i = 0; i < count; ++i) key = (key ^ std::bit_cast<uint32_t>(floats[i])) * 0x9E3779B97F4A7C15ull;
    return key;
}

bool CornerValues::SameValues(const Node& a, const Node& b) const {
    if (std::memcmp(a.values, b.values, sizeof a.values) == 0) return true;
    float x[kValues], y[kValues];
    const int count = Written(a, x);
    Written(b, y);
    return std::memcmp(x, y, static_cast<size_t>(count) * sizeof(float)) == 0;
}

// Packs without gaps: with normals and colours but no UVs, the colour starts at float 3, though it
// is read from values[5].
int CornerValues::Written(const Node& values, float* floats) const {
    int count = 0;
    if (normals_) {
        double normal[3];
        normalTransform_.Apply(values.values[0], values.values[1], values.values[2], normal);
        PlyTriple(normal, floats);
        count = 3;
    }
    if (uvs_) {
        PlyUV(values.values + 3, floats + count);
        count += 2;
    }
    if (colors_) {
        PlyTriple(values.values + 5, floats + count);
        count += 3;
    }
    return count;
}

}  // namespace ostrake
