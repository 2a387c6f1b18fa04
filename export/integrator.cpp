#include "export/integrator.h"

namespace ostrake {

// Contributes no text yet; the writer arrives with its own change.
std::string ExportIntegrator() {
    return {};
}

}  // namespace ostrake
