#pragma once
#include <span>
#include <string>
#include <string_view>

#include "xsi_shader.h"

// The lines that the BSDF writers share: the element's frame and the named string lines.
namespace ostrake {

// An empty line, then `<bsdf type=".." id="..">`.
void OpenBsdf(std::string& out, std::string_view type, std::string_view id);
// The same for a family with a rough variant: "rough" + type when the shader's `rough` is on.
// Returns whether it is.
bool OpenRoughOrSmoothBsdf(std::string& out, const XSI::Shader& shader, std::string_view type, std::string_view id);
// `</bsdf>`.
void CloseBsdf(std::string& out);
// One tab, then `<string name=".." value=".."/>`.
std::string WriteStringLine(std::string_view name, std::string_view value);

// The entry of a table at the index that an integer parameter of the shader holds. An index
// outside the table gives the first entry, with a warning naming the shader, the parameter
// and the value.
std::string_view TableEntry(std::span<const std::string_view> table, const XSI::Shader& shader,
                            std::string_view parameter);

// The float lines of the interior and exterior indices of refraction.
std::string WriteIorLines(const XSI::Shader& shader);

// The index of the anisotropic distribution "as" in the table of `distrib`.
constexpr int kAnisotropicDistribution = 3;
// The microfacet distribution at an index of the table of `distrib`.
std::string_view DistributionNameAt(int index);
// The microfacet distribution named by the shader's `distrib`.
std::string_view DistributionName(const XSI::Shader& shader);
// The lines of a rough isotropic surface (plastic, coating): the distribution line, then float
// alpha. The renderer refuses the anisotropic "as" there: the first distribution is written
// instead, with a warning naming the shader.
std::string WriteRoughnessLines(const XSI::Shader& shader);

}  // namespace ostrake
