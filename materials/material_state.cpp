/*
 * Keeps one record for the whole export; a reset assigns over it, so references taken earlier stay
 * valid.
 */
#include "materials/material_state.h"

namespace ostrake {

MaterialExportState& MaterialState() {
    static MaterialExportState state;
    return state;
}

void ResetMaterialState() { MaterialState() = MaterialExportState(); }

}  // namespace ostrake
