/*
 * Copies the accessor's current chunk into the member arrays and lets the placement rewrite them
 * in place, so EachStrand then sees final positions and radii.
 */
#include "geometry/hair_chunk.h"

namespace ostrake {

void HairChunk::Read(const XSI::CRenderHairAccessor& accessor, const HairPlacement& placement) {
    accessor.GetVertexPositions(positions_);
    accessor.GetVertexRadiusValues(radii_);
    accessor.GetVerticesCount(counts_);
    placement.Place(std::span<float>(positions_.GetArray(), static_cast<size_t>(positions_.GetCount())),
                    std::span<float>(radii_.GetArray(), static_cast<size_t>(radii_.GetCount())));
}

}  // namespace ostrake
