#pragma once
#include "../standin.h"
#include <array>
#include <span>
#include <string_view>

#include "xsi_value.h"

// The shader definitions that the host knows: every shader of a defined ProgID has all the
// parameters of its definition, each with its default until a scene sets it.
namespace XSI::host {

struct ShaderParameterDefinition {
    enum class Kind { Bool, Integer, Real, Text, Color };

    const char* name;
    Kind kind;
    double number = 0.0;                       // Bool, Integer, Real
    std::array<float, 4> color{0, 0, 0, 1};    // Color: red, green, blue, alpha
    const char* text = "";                     // Text

    // The host type of the parameter (siEmpty for a colour, whose components are floats).
    CValue::DataType DataType() const;
    // The default as a value of that type (empty for a colour).
    CValue DefaultValue() const;
};

struct ShaderDefinition {
    std::string_view id;  // the ProgID's second "."-field, e.g. "vel_plastic"
    std::span<const ShaderParameterDefinition> parameters;

    bool HasParameter(std::string_view name) const;
};

// The definition that a ProgID names through its second "."-field ("Velorin.vel_plastic.1.0"
// names "vel_plastic"), or nullptr when the host defines no such shader.
const ShaderDefinition* FindShaderDefinition(std::string_view progId);

}  // namespace XSI::host
