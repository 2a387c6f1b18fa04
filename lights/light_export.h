#pragma once
#include <string>

namespace ostrake {

// The light section: emitters and emitting shapes of the exportable lights.
std::string ExportLights();

}  // namespace ostrake
