/*
 * Writes the element of a dielectric shader, and separately tells whether that element is
 * anisotropic. Both read the same rough flag and distribution, so a change to when alphaU and
 * alphaV are written has to be made in the test as well.
 */
#include "export/common/scene_text.h"
#include "materials/bsdf_lines.h"
#include "materials/bsdf_writers.h"
#include "materials/shader_parameters.h"

namespace ostrake {
namespace {

// The renderer reads the dielectric's specular factors as spectra only.
std::string SpectrumValueLine(const XSI::Shader& shader, std::string_view property, std::string_view parameter) {
    std::string line;
    text::ValueLine(line, "\t", "spectrum", property, ReadNumberText(shader, parameter));
    return line;
}

}  // namespace

bool IsAnisotropicDielectric(const XSI::Shader& shader) {
    // The values are compared exactly: 0.1 and 0.1 count as isotropic, 0.1 and 0.2 as anisotropic.
    // A smooth surface, or another distribution, gives false whatever the two hold.
    return ReadFlag(shader, "rough") && ReadInteger(shader, "distrib") == kAnisotropicDistribution &&
           static_cast<double>(ParameterAtExportTime(shader, "alphaU")) !=
               static_cast<double>(ParameterAtExportTime(shader, "alphaV"));
}

std::string WriteDielectricBsdf(std::string_view id, const XSI::Shader& shader) {
    std::string out;
    const bool rough = OpenRoughOrSmoothBsdf(out, shader, "dielectric", id);
    out += WriteIorLines(shader);
    out += SpectrumValueLine(shader, "specularReflectance", "specular_reflect");
    out += SpectrumValueLine(shader, "specularTransmittance", "specular_transmit");
    if (rough) {
        const std::string_view distribution = DistributionName(shader);
        out += WriteStringLine("distribution", distribution);
        // The anisotropic distribution takes a roughness per direction.
        if (distribution == DistributionNameAt(kAnisotropicDistribution)) {
            out += WriteFloatProperty(shader, "alphaU", "alphaU");
            out += WriteFloatProperty(shader, "alphaV", "alphaV");
        } else {
            out += WriteFloatProperty(shader, "alpha", "alpha");
        }
    }
    CloseBsdf(out);
    return out;
}

}  // namespace ostrake
