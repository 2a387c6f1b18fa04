#include "materials/bsdf_lines.h"

#include "export/scene_text.h"
#include "materials/shader_parameters.h"
#include "plugin/messages.h"

namespace ostrake {
namespace {

// Microfacet distributions, by the index of `distrib`.
constexpr std::string_view kDistributionNames[] = {"beckmann", "ggx", "phong", "as"};

}  // namespace

void OpenBsdf(std::string& out, std::string_view type, std::string_view id) {
    out += '\n';
    text::Element(out, "", "bsdf").Attr("type", type).Attr("id", id).Open();
}

void CloseBsdf(std::string& out) { text::EndTag(out, "", "bsdf"); }

std::string WriteStringLine(std::string_view name, std::string_view value) {
    std::string line;
    text::Element(line, "\t", "string").Attr("name", name).Attr("value", value).Empty();
    return line;
}

std::string_view TableEntry(std::span<const std::string_view> table, const XSI::Shader& shader,
                            std::string_view parameter) {
    const int index = ReadInteger(shader, parameter);
    if (index >= 0 && static_cast<size_t>(index) < table.size()) return table[static_cast<size_t>(index)];
    Log("Shader " + shader.GetName().Str() + ": " + std::string(parameter) + " " + text::Number(index) +
            " is outside 0 to " + text::Number(static_cast<int>(table.size()) - 1) + "; \"" +
            std::string(table.front()) + "\" is written",
        XSI::siWarningMsg);
    return table.front();
}

std::string_view DistributionName(const XSI::Shader& shader) {
    return TableEntry(kDistributionNames, shader, "distrib");
}

std::string WriteRoughnessLines(const XSI::Shader& shader) {
    return WriteStringLine("distribution", DistributionName(shader)) + WriteFloatProperty(shader, "alpha", "alpha");
}

}  // namespace ostrake
