#pragma once
#include <string>

namespace ostrake {

// The instance section: a shape group per regular model, an instance shape per instance model.
std::string ExportModelInstances();

}  // namespace ostrake
