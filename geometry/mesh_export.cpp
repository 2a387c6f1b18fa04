#include "geometry/mesh_export.h"

namespace ostrake {

// Contributes no text yet; the writer arrives with its own change.
std::string ExportMeshShape(const XSI::X3DObject& /*mesh*/) {
    return {};
}

}  // namespace ostrake
