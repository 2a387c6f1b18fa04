#include "scene_files/load_cancel.h"

#include "document/progress_state.h"

namespace XSI::host::scene_file {

void ThrowIfCancelled() {
    if (CancelPressedFromOutside()) throw LoadCancelled{};
}

}  // namespace XSI::host::scene_file
