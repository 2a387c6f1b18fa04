#pragma once
#include <algorithm>
#include <cstdint>
#include <span>

#include "export/common/finite_check.h"
#include "geometry/hair_placement.h"
#include "xsi_arrays.h"
#include "xsi_renderhairaccessor.h"

namespace ostrake {

// One chunk of render hairs as the hair files take it: the vertices and radii in the place
// they are written (HairPlacement), strand by strand.
class HairChunk {
public:
    struct Strand {
        std::span<const float> positions;  // three per vertex, at least one vertex
        double radiusSum = 0;              // of its vertices
        bool finite = false;               // every position and radius is finite
        int64_t Vertices() const { return static_cast<int64_t>(positions.size() / 3); }
    };

    void Read(const XSI::CRenderHairAccessor& accessor, const HairPlacement& placement);
    // take(strand) for each strand of the chunk that has a vertex, in order.
    template <typename Take>
    void EachStrand(Take take) const;

private:
    XSI::CFloatArray positions_, radii_;
    XSI::CLongArray counts_;
};

template <typename Take>
void HairChunk::EachStrand(Take take) const {
    // The counts are the host's; a strand never reads past the positions and radii delivered.
    size_t vertex = 0;
    const size_t delivered =
        std::min(static_cast<size_t>(positions_.GetCount()) / 3, static_cast<size_t>(radii_.GetCount()));
    for (int s = 0; s < counts_.GetCount() && vertex < delivered; ++s) {
        const size_t vertices = std::min(static_cast<size_t>(std::max(counts_[s], 0)), delivered - vertex);
        if (vertices == 0) continue;
        Strand strand{{positions_.GetArray() + 3 * vertex, 3 * vertices}};
        const std::span<const float> radii(radii_.GetArray() + vertex, vertices);
        strand.finite = AllFinite(strand.positions) && AllFinite(radii);
        for (const float radius : radii) strand.radiusSum += radius;
        take(strand);
        vertex += vertices;
    }
}

}  // namespace ostrake
