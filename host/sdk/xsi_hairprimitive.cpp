/*
 * Delivers the strands of a hair primitive in chunks. GetRenderHairAccessor wraps the node's hair
 * record, each call to Next moves a window of hairs and their vertices forward, and the getters
 * copy out that window. A caller therefore calls Next before each round of getters and stops when
 * it returns false.
 */
#include "xsi_hairprimitive.h"

#include <algorithm>
#include <cstring>

#include "document/node_access.h"

namespace XSI {
using namespace host;

// The base class takes the validity as an argument, so the test runs inside the initializer. A
// primitive of a type other than hair makes an invalid object.
HairPrimitive::HairPrimitive(const CRef& ref) : Primitive(ref, [&] {
    const Node* node = Resolve(ref);
    return node && node->cls == NodeClass::Primitive && node->type == "hair";
}()) {}

CRenderHairAccessor HairPrimitive::GetRenderHairAccessor(int32_t requestedHairCount, int32_t chunkSize,
                                                         double /*time*/) const {
    const Node* node = Resolve(ref_);
    if (!IsValid() || !node) return {};
    // A primitive that holds no hair record gets a default one, because the accessor's constructor
    // reads the record without a null test.
    std::shared_ptr<const HairData> hair = node->hair ? node->hair : std::make_shared<const HairData>();
    return CRenderHairAccessor(std::move(hair), requestedHairCount, chunkSize);
}

CRenderHairAccessor::CRenderHairAccessor(std::shared_ptr<const HairData> hair, int32_t requestedCount,
                                         int32_t chunkSize)
    : hair_(std::move(hair)), requestedCount_(requestedCount), chunkSize_(chunkSize) {
    const size_t available = hair_->strandSizes.size();
    // A negative request means all strands, and a larger one than the record holds is cut down:
    // with 100 strands, -1 gives 100, 30 gives 30 and 500 gives 100.
    deliverable_ = requestedCount < 0 ? available : std::min(available, static_cast<size_t>(requestedCount));
}

bool CRenderHairAccessor::Next() {
    if (!hair_) return false;
    // The window moves up even when no hair is left, so after a false return it is empty and the
    // getters deliver empty arrays.
    chunkBegin_ = chunkEnd_;
    chunkHair_ = nextHair_;
    if (nextHair_ >= deliverable_) return false;
    // A chunk size of zero or less counts as one; otherwise Next would return true without
    // advancing and the caller's loop would not end. Ten hairs in chunks of 4 come as 4, 4 and 2.
    const size_t chunk = static_cast<size_t>(std::max(chunkSize_, int32_t{1}));
    const size_t last = std::min(deliverable_, nextHair_ + chunk);
    for (; nextHair_ < last; ++nextHair_) chunkEnd_ += static_cast<size_t>(hair_->strandSizes[nextHair_]);
    return true;
}

// The outer max keeps the end from falling before the window's start, where the unsigned
// subtractions in the getters would wrap. With 10 positions and a window from 12 to 15, the result
// is 12, so no vertices are delivered.
size_t CRenderHairAccessor::DeliveredEnd() const {
    // A hair record whose sizes promise more vertices than it holds delivers those it holds.
    return std::max(chunkBegin_, std::min(chunkEnd_, hair_->positions.size()));
}

CStatus CRenderHairAccessor::GetVertexPositions(CFloatArray& positions) const {
    if (!hair_) return CStatus::Fail;
    const size_t vertices = DeliveredEnd() - chunkBegin_;
    positions.Resize(static_cast<int>(3 * vertices));
    // An empty window may begin one past the last position, so the element is touched only when
    // there is something to copy.
    if (vertices > 0) std::memcpy(positions.GetArray(), hair_->positions[chunkBegin_].data(), vertices * 3 * sizeof(float));
    return CStatus::OK;
}

CStatus CRenderHairAccessor::GetVerticesCount(CLongArray& counts) const {
    if (!hair_) return CStatus::Fail;
    const size_t hairs = nextHair_ - chunkHair_;
    counts.Resize(static_cast<int>(hairs));
    // The counts keep to the vertices delivered: a hair the record runs out in has those it holds.
    size_t left = DeliveredEnd() - chunkBegin_;
    for (size_t h = 0; h < hairs; ++h) {
        // With 5 vertices left, strand sizes of 3, 4 and 2 are reported as 3, 2 and 0, so the
        // counts never add up to more than GetVertexPositions delivers.
        const size_t size = std::min(left, static_cast<size_t>(std::max(hair_->strandSizes[chunkHair_ + h], 0)));
        counts[static_cast<int>(h)] = static_cast<int32_t>(size);
        left -= size;
    }
    return CStatus::OK;
}

CStatus CRenderHairAccessor::GetVertexRadiusValues(CFloatArray& radii) const {
    if (!hair_) return CStatus::Fail;
    const size_t end = DeliveredEnd();
    radii.Resize(static_cast<int>(end - chunkBegin_));
    for (size_t v = chunkBegin_; v < end; ++v) {
        // The radius list may be shorter than the positions. Filling in the default keeps one
        // radius per delivered vertex.
        radii[static_cast<int>(v - chunkBegin_)] = v < hair_->radii.size() ? hair_->radii[v] : HairData::kDefaultRadius;
    }
    return CStatus::OK;
}

int32_t CRenderHairAccessor::GetUVCount() const { return 0; }

}  // namespace XSI
