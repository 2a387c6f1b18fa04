/*
 * Holds a compile-time table of shader definitions and looks them up by the second field of a
 * ProgID. Small constexpr makers build the parameter entries, and With appends the shared ones to
 * a shader's own. Each table row refers to a finished array, and callers receive a pointer into
 * the table, valid for the life of the program. DataType and DefaultValue then turn an entry's
 * kind and stored default into host values.
 */
#include "document/shader_definitions.h"

namespace XSI::host {
namespace {

using Kind = ShaderParameterDefinition::Kind;

// A flag shares the `number` field with the numeric kinds, as 1 or 0; DefaultValue turns it back
// into a bool.
constexpr ShaderParameterDefinition Flag(const char* name, bool value) {
    return {name, Kind::Bool, value ? 1.0 : 0.0};
}
constexpr ShaderParameterDefinition Integer(const char* name, int value) { return {name, Kind::Integer, double(value)}; }
constexpr ShaderParameterDefinition Real(const char* name, double value) { return {name, Kind::Real, value}; }
// `text` is the last member, so the number and colour before it have to be filled with their usual
// defaults to reach it.
constexpr ShaderParameterDefinition Text(const char* name, const char* value) {
    return {name, Kind::Text, 0.0, {0, 0, 0, 1}, value};
}
constexpr ShaderParameterDefinition Color(const char* name, float red, float green, float blue, float alpha) {
    return {name, Kind::Color, 0.0, {red, green, blue, alpha}};
}

// A shader's own parameters followed by those it shares with others.
template <size_t Own, size_t Shared>
constexpr std::array<ShaderParameterDefinition, Own + Shared> With(
    const ShaderParameterDefinition (&own)[Own], const std::array<ShaderParameterDefinition, Shared>& shared) {
    // Own parameters keep their places at the front. The diffuse shader has 6 of its own and 3
    // shared, so the result holds 9 and index 6 is "opacity".
    std::array<ShaderParameterDefinition, Own + Shared> all{};
    for (size_t i = 0; i < Own; ++i) all[i] = own[i];
    for (size_t i = 0; i < Shared; ++i) all[Own + i] = shared[i];
    return all;
}

// What every surface shader takes beside its own look: the light it gives off ("emission" times
// "emission_strength"; black gives none) and, but for the dielectric, how much of it is there
// ("opacity", 1 solid; an image connected at the port gives it per texel).
constexpr std::array kEmission{Color("emission", 0, 0, 0, 1), Real("emission_strength", 1)};
// Entries are copied from kEmission, so a changed emission default reaches the dielectric and the
// other surface shaders alike.
constexpr std::array kCutOutAndEmission{Real("opacity", 1), kEmission[0], kEmission[1]};

constexpr ShaderParameterDefinition kDiffuseOwn[] = {
    Flag("rough", false),
    Flag("transmitt", false),
    Flag("useFastApprox", false),
    Real("alpha", 0.2),
    Color("reflectance", 0.5f, 0.5f, 0.5f, 1),
    Color("transmittance", 0.5f, 0.5f, 0.5f, 1),
};

constexpr ShaderParameterDefinition kPlasticOwn[] = {
    Flag("rough", false),
    Flag("nonlinear", false),
    Real("intIOR", 1.49),
    Real("extIOR", 1.000277),
    Real("alpha", 0.1),
    Integer("distrib", 0),
    Color("specularReflectance", 1, 1, 1, 1),
    Color("diffuseReflectance", 0.5f, 0.5f, 0.5f, 1),
};

// This list is joined with kEmission alone, so the finished definition has no "opacity" parameter.
constexpr ShaderParameterDefinition kDielectricOwn[] = {
    Flag("rough", false),
    Real("intIOR", 1.5046),
    Real("extIOR", 1.000277),
    Real("specular_reflect", 1),
    Real("specular_transmit", 1),
    Real("alpha", 0.1),
    Real("alphaU", 0.1),
    Real("alphaV", 0.1),
    Integer("distrib", 0),
};

constexpr ShaderParameterDefinition kCoatingOwn[] = {
    Flag("rough", false),
    Real("intIOR", 1.5046),
    Real("extIOR", 1.000277),
    Real("thickness", 1),
    Real("alpha", 0.1),
    Integer("distrib", 0),
    Color("sigmaA", 0, 0, 0, 1),
    Color("matbase", 0.5f, 0.5f, 0.5f, 1),
    Color("reflectance", 0.5f, 0.5f, 0.5f, 1),
};

constexpr ShaderParameterDefinition kConductorOwn[] = {
    Integer("materialPresets", 9),
    Text("eta_file", ""),
    Text("k_file", ""),
    Color("specularReflectance", 1, 1, 1, 1),
    Flag("rough", false),
    Real("alpha", 0.1),
    Integer("distrib", 0),
};

// The two light lists go into the table as they are, without With, and so carry neither emission
// nor opacity.
constexpr ShaderParameterDefinition kEnvironmentLight[] = {
    Text("env_file", ""),
    Real("intensity", 1),
};

constexpr ShaderParameterDefinition kSoftLight[] = {
    Real("intensity", 1),
    Real("spread", 0),
    Color("color", 1, 1, 1, 1),
};

// The joined arrays need names and static lifetime because a definition holds only a span over
// them; a With result written straight into the table would be gone once the table is built.
constexpr auto kDiffuse = With(kDiffuseOwn, kCutOutAndEmission);
constexpr auto kPlastic = With(kPlasticOwn, kCutOutAndEmission);
constexpr auto kDielectric = With(kDielectricOwn, kEmission);
constexpr auto kCoating = With(kCoatingOwn, kCutOutAndEmission);
constexpr auto kConductor = With(kConductorOwn, kCutOutAndEmission);

// The search runs from the top and stops at the first match, so ids have to be unique. A new
// surface shader needs its own list, a joined array and a row here.
const ShaderDefinition kDefinitions[] = {
    {"vel_diffuse", kDiffuse},
    {"vel_plastic", kPlastic},
    {"vel_dielectric", kDielectric},
    {"vel_coating", kCoating},
    {"vel_conductor", kConductor},
    {"vel_environment_light", kEnvironmentLight},
    {"soft_light", kSoftLight},
};

// The second "."-field of a ProgID; empty when it has none.
std::string_view SecondField(std::string_view progId) {
    // For "Velorin.vel_plastic.1.0" the first dot is at 7, and the rest, "vel_plastic.1.0", is cut
    // at its own first dot. Without a second dot, find returns npos and substr keeps the whole
    // rest.
    size_t first = progId.find('.');
    if (first == std::string_view::npos) return {};
    std::string_view rest = progId.substr(first + 1);
    return rest.substr(0, rest.find('.'));
}

}  // namespace

CValue::DataType ShaderParameterDefinition::DataType() const {
    switch (kind) {
        case Kind::Bool: return CValue::siBool;
        case Kind::Integer: return CValue::siInt4;
        case Kind::Real: return CValue::siDouble;
        case Kind::Text: return CValue::siString;
        case Kind::Color: return CValue::siEmpty;
    }
    // Reached only if `kind` holds a value outside the enumeration; the switch has no default, so
    // compilers can warn when a new kind is not handled.
    return CValue::siEmpty;
}

// The cases have to match DataType: an Integer is stored as a double and must be cast to int here,
// or the value would be a double while the type says siInt4.
CValue ShaderParameterDefinition::DefaultValue() const {
    switch (kind) {
        case Kind::Bool: return CValue(number != 0.0);
        case Kind::Integer: return CValue(static_cast<int>(number));
        case Kind::Real: return CValue(number);
        case Kind::Text: return CValue(text);
        case Kind::Color: return CValue();
    }
    return CValue();
}

// The comparison is by content and case-sensitive, although the stored name is a plain C string.
bool ShaderDefinition::HasParameter(std::string_view name) const {
    for (const ShaderParameterDefinition& parameter : parameters) {
        if (name == parameter.name) return true;
    }
    return false;
}

const ShaderDefinition* FindShaderDefinition(std::string_view progId) {
    std::string_view id = SecondField(progId);
    // A ProgID without a dot, or with nothing between its first two dots, names no definition.
    if (id.empty()) return nullptr;
    for (const ShaderDefinition& definition : kDefinitions) {
        if (definition.id == id) return &definition;
    }
    return nullptr;
}

}  // namespace XSI::host
