#include "geometry/hair_export.h"

namespace ostrake {

// Contributes no text yet; the writer arrives with its own change.
std::string ExportHairShapes(const XSI::X3DObject& /*hair*/) {
    return {};
}

}  // namespace ostrake
