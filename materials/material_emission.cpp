/*
 * Works out the light a material gives off from its last shader, with an empty text standing for
 * none at each early return.
 */
#include "materials/material_emission.h"

#include "export/common/export_time.h"
#include "export/common/scene_text.h"
#include "plugin/state/run_state.h"
#include "xsi_shader.h"

namespace ostrake {

std::string MaterialEmissionText(const XSI::Material& material) {
    const XSI::CRefArray shaders = material.GetShaders();
    if (shaders.GetCount() == 0) return {};
    const XSI::Shader shader(shaders[shaders.GetCount() - 1]);
    if (!shader.GetParameter("emission").IsValid() || !shader.GetParameter("emission_strength").IsValid()) return {};
    float red = 0, green = 0, blue = 0, alpha = 0;
    if (!shader.GetColorParameterValue("emission", red, green, blue, alpha, State().exportTime).Succeeded()) return {};
    const double strength = static_cast<double>(ParameterAtExportTime(shader, "emission_strength"));
    // Written as a negated test so that a strength that is not a number is refused too. One
    // positive channel is enough: colour (0.5, 0, 0) with strength 4 gives a red of 2.
    if (!(strength > 0) || (red <= 0 && green <= 0 && blue <= 0)) return {};
    return text::Number(red * strength) + ", " + text::Number(green * strength) + ", " + text::Number(blue * strength);
}

}  // namespace ostrake
