/*
 * Writes a plastic shader as one BSDF element, with its two reflectances ahead of the numeric
 * properties.
 */
#include "materials/bsdf_lines.h"
#include "materials/bsdf_writers.h"
#include "materials/shader_parameters.h"

namespace ostrake {

std::string WritePlasticBsdf(std::string_view id, const XSI::Shader& shader) {
    std::string out;
    const bool rough = OpenRoughOrSmoothBsdf(out, shader, "plastic", id);
    out += WriteColorOrTexture(shader, "specularReflectance", "specularReflectance");
    out += WriteColorOrTexture(shader, "diffuseReflectance", "diffuseReflectance");
    out += WriteBooleanProperty(shader, "nonlinear");
    out += WriteIorLines(shader);
    // The roughness lines depend on the flag returned by the opening call, so the element's type
    // and its properties stay in step.
    if (rough) out += WriteRoughnessLines(shader);
    CloseBsdf(out);
    return out;
}

}  // namespace ostrake
