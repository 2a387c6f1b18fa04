#pragma once
#include <string>
#include <string_view>

#include "xsi_shader.h"

namespace ostrake {

// A BSDF writer: the element of a shader under an id.
using BsdfWriter = std::string (*)(std::string_view id, const XSI::Shader& shader);

// The writer of a material's shader, by shader id; nullptr for a shader without one.
BsdfWriter FindBsdfWriter(std::string_view shaderId);
// The writer of a BSDF shader connected into another shader (a coating's base): diffuse and
// plastic only; nullptr for any other.
BsdfWriter FindNestedBsdfWriter(std::string_view shaderId);

}  // namespace ostrake
