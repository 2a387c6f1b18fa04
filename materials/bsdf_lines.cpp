/*
 * Supplies the pieces from which the BSDF writers put their elements together: the opening and
 * closing tags, string lines, table lookups and the lines for refraction and roughness. A writer
 * opens the element, appends its lines and closes it on the same text. Integer parameters become
 * names through tables, where a bad index falls back to the first entry.
 */
#include "materials/bsdf_lines.h"

#include "export/common/scene_text.h"
#include "export/common/table_choice.h"
#include "materials/shader_parameters.h"
#include "plugin/state/messages.h"

namespace ostrake {
namespace {

// Microfacet distributions, by the index of `distrib`.
constexpr std::string_view kDistributionNames[] = {"beckmann", "ggx", "phong", "as"};

}  // namespace

void OpenBsdf(std::string& out, std::string_view type, std::string_view id) {
    out += '\n';
    text::Element(out, "", "bsdf").Attr("type", type).Attr("id", id).Open();
}

// With `rough` on, "plastic" opens as "roughplastic". The flag is returned so that the writer can
// choose its further lines to match the type without reading it again.
bool OpenRoughOrSmoothBsdf(std::string& out, const XSI::Shader& shader, std::string_view type, std::string_view id) {
    const bool rough = ReadFlag(shader, "rough");
    OpenBsdf(out, rough ? "rough" + std::string(type) : std::string(type), id);
    return rough;
}

void CloseBsdf(std::string& out) { text::EndTag(out, "", "bsdf"); }

std::string WriteStringLine(std::string_view name, std::string_view value) {
    std::string line;
    text::ValueLine(line, "\t", "string", name, value);
    return line;
}

// The view returned points into the table's text, so the table must outlive it; kDistributionNames
// does, being static.
std::string_view TableEntry(std::span<const std::string_view> table, const XSI::Shader& shader,
                            std::string_view parameter) {
    return EntryOrFallback(table, ReadInteger(shader, parameter), 0,
                           "Shader " + shader.GetName().Str() + ": " + std::string(parameter),
                           [](std::string_view entry) { return entry; });
}

std::string WriteIorLines(const XSI::Shader& shader) {
    return WriteFloatProperty(shader, "intIOR", "intIOR") + WriteFloatProperty(shader, "extIOR", "extIOR");
}

// The index is not checked and must be 0 to 3. A number read from a shader goes through TableEntry
// instead.
std::string_view DistributionNameAt(int index) { return kDistributionNames[index]; }

// May return "as"; WriteRoughnessLines replaces it for the surfaces that can't take it.
std::string_view DistributionName(const XSI::Shader& shader) {
    return TableEntry(kDistributionNames, shader, "distrib");
}

std::string WriteRoughnessLines(const XSI::Shader& shader) {
    std::string_view distribution = DistributionName(shader);
    // An index outside the table has already become "beckmann" with its own warning, so only a
    // real 3 gets here: "as" is replaced by entry 0, "beckmann", and alpha is written as usual.
    if (distribution == DistributionNameAt(kAnisotropicDistribution)) {
        distribution = DistributionNameAt(0);
        Log("Shader " + shader.GetName().Str() + ": distrib \"" + std::string(DistributionNameAt(kAnisotropicDistribution)) +
                "\" is anisotropic, which only the dielectric takes; \"" + std::string(distribution) +
                "\" is written instead",
            XSI::siWarningMsg);
    }
    return WriteStringLine("distribution", distribution) + WriteFloatProperty(shader, "alpha", "alpha");
}

}  // namespace ostrake
