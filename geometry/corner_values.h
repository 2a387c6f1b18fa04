#pragma once
#include <cstdint>
#include <vector>

#include "geometry/mesh_reading.h"
#include "xsi_geometry.h"
#include "xsi_math.h"

namespace ostrake {

// The corner of the triangulation at a corner index (3 a triangle, in the host's order).
XSI::TriangleVertex CornerAt(const XSI::CTriangleRefArray& triangles, uint32_t corner);

// What tells two corners of one vertex of the triangle form apart: the normal, the UV and the
// colour that they write, as asked for. Corners of one node have both in common; corners of two nodes are
// compared on the nodes' host values, then, where those differ, on the floats that the file
// would hold. The corners read last are kept with their nodes, and the nodes compared last
// with their values and the outcome, so that a corner is compared with the earlier corner of
// its vertex, read a few thousand corners before, without reading either again. A fixed few
// hundred KiB whatever the size of the mesh.
class CornerValues {
public:
    CornerValues(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global, bool normals,
                 bool uvs, bool colors = false)
        : triangles_(triangles), normalTransform_(global), normals_(normals), uvs_(uvs), colors_(colors),
          corners_(Compares() ? kKept : 0), nodes_(Compares() ? kKept : 0) {}

    // A corner as it is read in corner order, before it is compared.
    void Note(uint32_t corner, const XSI::TriangleVertex& point) {
        if (corners_.empty()) return;
        Corner& kept = corners_[corner % kKept];
        kept.corner = corner;
        kept.point = point;
    }
    // Whether corners a (the earlier) and b of one vertex write the same values.
    bool Same(uint32_t a, uint32_t b);
    // A key of a corner's written values: corners with the same values have the same key.
    uint64_t Key(uint32_t corner);

private:
    static constexpr size_t kKept = size_t{1} << 15;
    static constexpr uint32_t kNoCorner = 0xFFFFFFFFu;

    struct Corner {
        uint32_t corner = kNoCorner;
        XSI::TriangleVertex point;
    };
    // A node's host values (the normal's three, the UV's two and the colour's three, 0 where
    // not asked for), and the last earlier corner that a corner of it was compared with.
    static constexpr int kValues = 8;
    struct Node {
        int32_t node = -1;
        uint32_t comparedWith = kNoCorner;
        bool same = false;
        double values[kValues];
    };

    bool Compares() const { return normals_ || uvs_ || colors_; }

    XSI::TriangleVertex PointOf(uint32_t corner) const {
        const Corner& kept = corners_[corner % kKept];
        return kept.corner == corner ? kept.point : CornerAt(triangles_, corner);
    }
    static size_t PlaceOf(int32_t node) { return static_cast<size_t>(node) % kKept; }
    Node& NodeOf(const XSI::TriangleVertex& point) {
        Node& kept = nodes_[PlaceOf(point.GetIndex())];
        if (kept.node != point.GetIndex()) Read(point, kept);
        return kept;
    }
    void Read(const XSI::TriangleVertex& point, Node& node) const;
    bool SameValues(const Node& a, const Node& b) const;
    // The floats written for a node: its normal's, its UV's, then its colour's, as asked for;
    // returns how many.
    int Written(const Node& values, float* floats) const;

    const XSI::CTriangleRefArray& triangles_;
    const NormalTransform normalTransform_;
    const bool normals_, uvs_, colors_;
    std::vector<Corner> corners_;
    std::vector<Node> nodes_;
};

}  // namespace ostrake
