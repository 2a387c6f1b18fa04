#pragma once
#include <string>

namespace ostrake {

// The material section: the BSDF and texture elements of every used material.
std::string ExportMaterials();

}  // namespace ostrake
