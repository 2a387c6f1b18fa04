#pragma once
#include <cstdint>

#include "export/common/export_cancel.h"
#include "xsi_arrays.h"
#include "xsi_hairprimitive.h"
#include "xsi_renderhairaccessor.h"

namespace ostrake {

// The render hairs of one hair object as the export asks for them: the first `requested`, at
// the export time, in chunks of 10000 so that one chunk's vertices are held at a time. Each
// Read starts over from the first chunk.
class RenderHairs {
public:
    static constexpr int32_t kChunkSize = 10000;

    RenderHairs(const XSI::HairPrimitive& primitive, int32_t requested)
        : primitive_(primitive), requested_(requested) {}
    XSI::CRenderHairAccessor Read() const;

private:
    XSI::HairPrimitive primitive_;
    int32_t requested_;
};

// Logs "Chunk: " + number.
void LogChunk(int64_t chunk);

// Runs `take(accessor)` on every chunk that is left, logging "Chunk: " and its number from 0
// before each. A cancel of the export ends the reading before the next chunk.
template <typename Take>
void EachLoggedChunk(XSI::CRenderHairAccessor& accessor, Take take) {
    for (int64_t chunk = 0; !ExportCancelPressed() && accessor.Next(); ++chunk) {
        LogChunk(chunk);
        take(accessor);
    }
}

}  // namespace ostrake
