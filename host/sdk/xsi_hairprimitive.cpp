#include "xsi_hairprimitive.h"

#include <algorithm>
#include <cstring>

#include "document/node_access.h"

namespace XSI {
using namespace host;

HairPrimitive::HairPrimitive(const CRef& ref) : Primitive(ref, [&] {
    const Node* node = Resolve(ref);
    return node && node->cls == NodeClass::Primitive && node->type == "hair";
}()) {}

CRenderHairAccessor HairPrimitive::GetRenderHairAccessor(int32_t requestedHairCount, int32_t chunkSize,
                                                         double /*time*/) const {
    const Node* node = Resolve(ref_);
    if (!IsValid() || !node) return {};
    std::shared_ptr<const HairData> hair = node->hair ? node->hair : std::make_shared<const HairData>();
    return CRenderHairAccessor(std::move(hair), requestedHairCount, chunkSize);
}

CRenderHairAccessor::CRenderHairAccessor(std::shared_ptr<const HairData> hair, int32_t requestedCount,
                                         int32_t chunkSize)
    : hair_(std::move(hair)), requestedCount_(requestedCount), chunkSize_(chunkSize) {
    const size_t available = hair_->strandSizes.size();
    deliverable_ = requestedCount < 0 ? available : std::min(available, static_cast<size_t>(requestedCount));
}

bool CRenderHairAccessor::Next() {
    if (!hair_) return false;
    chunkBegin_ = chunkEnd_;
    if (nextHair_ >= deliverable_) return false;
    const size_t chunk = static_cast<size_t>(std::max(chunkSize_, int32_t{1}));
    const size_t last = std::min(deliverable_, nextHair_ + chunk);
    for (; nextHair_ < last; ++nextHair_) chunkEnd_ += static_cast<size_t>(hair_->strandSizes[nextHair_]);
    return true;
}

CStatus CRenderHairAccessor::GetVertexPositions(CFloatArray& positions) const {
    if (!hair_) return CStatus::Fail;
    // A hair record whose sizes promise more vertices than it holds delivers those it holds.
    const size_t end = std::min(chunkEnd_, hair_->positions.size());
    const size_t vertices = end > chunkBegin_ ? end - chunkBegin_ : 0;
    positions.Resize(static_cast<int>(3 * vertices));
    if (vertices > 0) std::memcpy(positions.GetArray(), hair_->positions[chunkBegin_].data(), vertices * 3 * sizeof(float));
    return CStatus::OK;
}

int32_t CRenderHairAccessor::GetUVCount() const { return 0; }

}  // namespace XSI
