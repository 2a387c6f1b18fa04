#pragma once
#include <string>
#include <unordered_set>

#include "xsi_material.h"

namespace ostrake {

// What one materials export keeps while it runs. A fresh record at the start of each export.
struct MaterialExportState {
    // The library item being exported: texture and nested BSDF ids take its name.
    XSI::Material currentMaterial;
    // Names of the materials written so far.
    std::unordered_set<std::string> writtenMaterials;
    // Ids of the texture elements met so far.
    std::unordered_set<std::string> writtenTextures;
    // The texture elements and the nested BSDF elements of the current material.
    std::string textureText;
    std::string nestedBsdfText;
};

MaterialExportState& MaterialState();
// Starts a materials export: an empty record.
void ResetMaterialState();

}  // namespace ostrake
