#pragma once
#include <cstdint>

#include "xsi_geometry.h"
#include "xsi_renderhairaccessor.h"

namespace XSI {

// The active primitive of a hair object.
class HairPrimitive : public Primitive {
public:
    HairPrimitive() = default;
    // Accepts the primitive of a hair object ("hair").
    HairPrimitive(const CRef& ref);

    // The first `requestedHairCount` render hairs (every one for a negative count, none for 0;
    // a count beyond the hairs there are delivers those there are), in chunks of at most
    // `chunkSize` hairs (a size below 1 counts as 1). The stand-in's hairs are not animated,
    // so the time changes nothing.
    CRenderHairAccessor GetRenderHairAccessor(int32_t requestedHairCount = -1, int32_t chunkSize = 10000,
                                              double time = kCurrentTimeMarker) const;
};

}  // namespace XSI
