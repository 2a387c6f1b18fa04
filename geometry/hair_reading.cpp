/*
 * Builds every accessor from the same stored primitive, count and chunk size, so repeated reads
 * make the same request.
 */
#include "geometry/hair_reading.h"

#include "export/common/scene_text.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {

XSI::CRenderHairAccessor RenderHairs::Read() const {
    return primitive_.GetRenderHairAccessor(requested_, kChunkSize, State().exportTime);
}

void LogChunk(int64_t chunk) { Log("Chunk: " + text::Number(chunk)); }

}  // namespace ostrake
