#include "materials/bsdf_lines.h"
#include "materials/bsdf_writers.h"
#include "materials/shader_parameters.h"

namespace ostrake {

std::string WritePlasticBsdf(std::string_view id, const XSI::Shader& shader) {
    const bool rough = ReadFlag(shader, "rough");
    std::string out;
    OpenBsdf(out, rough ? "roughplastic" : "plastic", id);
    out += WriteColorOrTexture(shader, "specularReflectance", "specularReflectance");
    out += WriteColorOrTexture(shader, "diffuseReflectance", "diffuseReflectance");
    out += WriteBooleanProperty(shader, "nonlinear");
    out += WriteFloatProperty(shader, "intIOR", "intIOR");
    out += WriteFloatProperty(shader, "extIOR", "extIOR");
    if (rough) out += WriteRoughnessLines(shader);
    CloseBsdf(out);
    return out;
}

}  // namespace ostrake
