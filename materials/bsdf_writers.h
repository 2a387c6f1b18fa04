#pragma once
#include <string>
#include <string_view>

#include "xsi_shader.h"

// One writer per shader family: each reads the shader's parameters and returns its `bsdf`
// element under the id given (a material's id, or the id of a nested BSDF).
namespace ostrake {

// "diffuse", "roughdiffuse" or "difftrans".
std::string WriteDiffuseBsdf(std::string_view id, const XSI::Shader& shader);
// "plastic" or "roughplastic".
std::string WritePlasticBsdf(std::string_view id, const XSI::Shader& shader);
// "dielectric" or "roughdielectric".
std::string WriteDielectricBsdf(std::string_view id, const XSI::Shader& shader);
// A rough dielectric with the anisotropic distribution "as" and alphaU other than alphaV.
bool IsAnisotropicDielectric(const XSI::Shader& shader);
// "coating" or "roughcoating", with its base.
std::string WriteCoatingBsdf(std::string_view id, const XSI::Shader& shader);
// The coating's base: a reference to the nested BSDF at its `matbase` port, or an inline diffuse.
std::string WriteCoatingBase(const XSI::Shader& coating);
// "conductor".
std::string WriteConductorBsdf(std::string_view id, const XSI::Shader& shader);

}  // namespace ostrake
