#include "export/model_instances.h"

namespace ostrake {

// Contributes no text yet; the writer arrives with its own change.
std::string ExportModelInstances() {
    return {};
}

}  // namespace ostrake
