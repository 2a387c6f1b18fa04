#include "geometry/point_cloud_export.h"

namespace ostrake {

// Contributes no text yet; the writer arrives with its own change.
std::string ExportPointCloudShapes(const XSI::X3DObject& /*cloud*/) {
    return {};
}

}  // namespace ostrake
