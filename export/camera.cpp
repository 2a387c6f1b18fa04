#include "export/camera.h"

namespace ostrake {

// Contributes no text yet; the writer arrives with its own change.
std::string ExportCamera(const XSI::X3DObject& /*camera*/) {
    return {};
}

}  // namespace ostrake
