#pragma once
#include <string>

#include "xsi_material.h"

namespace ostrake {

// The radiance that a material's deciding (last) shader gives off: its "emission" colour times
// its "emission_strength", as "r, g, b"; empty when it gives none (no such parameters, a black
// colour or a strength of 0 or less). Each mesh of the material is then an area light.
std::string MaterialEmissionText(const XSI::Material& material);

}  // namespace ostrake
