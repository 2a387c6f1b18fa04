#include "materials/material_export.h"

namespace ostrake {

// Contributes no text yet; the writer arrives with its own change.
std::string ExportMaterials() {
    return {};
}

}  // namespace ostrake
