#pragma once
#include <string>

namespace ostrake {

// The integrator section.
std::string ExportIntegrator();

}  // namespace ostrake
