#pragma once
#include "../standin.h"
// What a glTF file says that assimp does not read: taken from the file's own JSON.
#include <string>
#include <vector>

namespace XSI::host::import {

// The emissive strength of each of the file's materials, in their order
// (KHR_materials_emissive_strength; 1 where a material does not give one). Empty for a file that
// is not glTF JSON or a binary glTF (GLB).
std::vector<double> GltfEmissiveStrengths(const std::string& path);

}  // namespace XSI::host::import
