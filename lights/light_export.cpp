#include "lights/light_export.h"

namespace ostrake {

// Contributes no text yet; the writer arrives with its own change.
std::string ExportLights() {
    return {};
}

}  // namespace ostrake
