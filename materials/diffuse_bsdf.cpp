/*
 * Writes a diffuse shader either as a transmitting element or as a reflecting one, smooth or
 * rough, as its transmitt flag decides.
 */
#include "materials/bsdf_lines.h"
#include "materials/bsdf_writers.h"
#include "materials/shader_parameters.h"

namespace ostrake {

std::string WriteDiffuseBsdf(std::string_view id, const XSI::Shader& shader) {
    std::string out;
    // "difftrans" reads only its transmittance, so it carries that line alone.
    if (ReadFlag(shader, "transmitt")) {
        OpenBsdf(out, "difftrans", id);
        // WriteColorOrTexture already starts its line with one tab, so this line stands two tabs
        // in.
        out += "\t" + WriteColorOrTexture(shader, "transmittance", "transmittance");
    } else {
        const bool rough = OpenRoughOrSmoothBsdf(out, shader, "diffuse", id);
        out += "\t" + WriteColorOrTexture(shader, "reflectance", "reflectance");
        if (rough) {
            out += WriteFloatProperty(shader, "alpha", "alpha");
            out += WriteBooleanProperty(shader, "useFastApprox");
        }
    }
    CloseBsdf(out);
    return out;
}

}  // namespace ostrake
