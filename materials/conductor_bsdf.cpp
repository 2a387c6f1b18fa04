/*
 * Turns a conductor shader's parameters into the text of one BSDF element. The order of the
 * appends is the order of the lines in the element, and the roughness lines follow only when the
 * opening call reports a rough surface.
 */
#include "export/common/scene_text.h"
#include "materials/bsdf_lines.h"
#include "materials/bsdf_writers.h"
#include "materials/referenced_file.h"
#include "materials/shader_parameters.h"

namespace ostrake {
namespace {

// Measured conductors, by the index of `materialPresets`.
constexpr std::string_view kConductorPresets[] = {"a-C", "Ag", "Al", "AlAs", "AlSb", "Au", "Be", "Cr", "CsI", "Cu"};

// One tab, then `<spectrum name=".." filename=".."/>` naming a spectrum file as given.
std::string SpectrumFileLine(std::string_view name, const std::string& file) {
    WarnIfFileMissing(file);
    std::string line;
    text::Element(line, "\t", "spectrum").Attr("name", name).Attr("filename", file).Empty();
    return line;
}

}  // namespace

std::string WriteConductorBsdf(std::string_view id, const XSI::Shader& shader) {
    const std::string etaFile = ReadText(shader, "eta_file");
    const std::string kFile = ReadText(shader, "k_file");
    std::string out;
    const bool rough = OpenRoughOrSmoothBsdf(out, shader, "conductor", id);
    out += WriteStringLine("material", TableEntry(kConductorPresets, shader, "materialPresets"));
    // Each file is optional on its own: with only eta_file set, the element has the preset name
    // and an eta spectrum but no k line.
    if (!etaFile.empty()) out += SpectrumFileLine("eta", etaFile);
    if (!kFile.empty()) out += SpectrumFileLine("k", kFile);
    out += WriteColorOrTexture(shader, "specularReflectance", "specularReflectance");
    if (rough) out += WriteRoughnessLines(shader);
    CloseBsdf(out);
    return out;
}

}  // namespace ostrake
