#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "xsi_arrays.h"
#include "xsi_status.h"

namespace XSI {

namespace host {
struct HairData;
}

// The render hairs of a hair primitive, delivered chunk by chunk: the first Next() moves to the
// first chunk, each later one to the following chunk, and Next() is false when every requested
// hair has been delivered. Only the current chunk's vertices are handed out.
class CRenderHairAccessor {
public:
    CRenderHairAccessor() = default;

    bool IsValid() const { return hair_ != nullptr; }
    // Moves to the next chunk; false when there is none.
    bool Next();
    // The current chunk's hair vertices, three floats (x, y, z) per vertex in object space, hair
    // after hair. Empty before the first chunk and after the last.
    CStatus GetVertexPositions(CFloatArray& positions) const;
    // The number of vertices of each hair of the current chunk, in order; they add up to the
    // vertices that GetVertexPositions hands out.
    CStatus GetVerticesCount(CLongArray& counts) const;
    // The radius of each vertex of the current chunk, one per vertex, in order.
    CStatus GetVertexRadiusValues(CFloatArray& radii) const;
    // The chunk size and the hair count as they were asked for.
    int32_t GetRequestedChunkSize() const { return chunkSize_; }
    int32_t GetRequestedHairCount() const { return requestedCount_; }
    // The number of UV sets the render hairs carry.
    int32_t GetUVCount() const;

private:
    // The current chunk's vertices that the hair record holds: [chunkBegin_, DeliveredEnd()).
    size_t DeliveredEnd() const;

    friend class HairPrimitive;
    CRenderHairAccessor(std::shared_ptr<const host::HairData> hair, int32_t requestedCount, int32_t chunkSize);

    std::shared_ptr<const host::HairData> hair_;
    int32_t requestedCount_ = 0;
    int32_t chunkSize_ = 0;
    size_t deliverable_ = 0;   // hairs that the accessor hands out in all
    size_t chunkHair_ = 0;     // first hair of the current chunk
    size_t nextHair_ = 0;      // first hair after the current chunk
    size_t chunkBegin_ = 0;    // first vertex of the current chunk
    size_t chunkEnd_ = 0;      // one past its last vertex
};

}  // namespace XSI
