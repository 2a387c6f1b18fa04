#include "lights/area_light.h"

#include "export/common/scene_text.h"
#include "export/common/transforms.h"
#include "lights/emitter_lines.h"
#include "lights/light_reading.h"
#include "plugin/state/messages.h"

namespace ostrake {
namespace {

constexpr double kTemperatureFactor = 6500.0;

// The shapes that take their place and size from the light's transformation.
struct FlatShape {
    int kind;
    const char* type;
    const char* closingIndent;
};

constexpr FlatShape kFlatShapes[] = {
    {1, "rectangle", ""},
    {2, "disk", "\t"},
};

// The light's global transformation in the scale, rotate and translate form.
void AppendToWorld(std::string& out, const XSI::Light& light) {
    text::Element(out, "\t", "transform").Attr("name", "toWorld").Open();
    out += TrsTransformText(light);
    text::EndTag(out, "\t", "transform");
}

// The emitter takes its power as "radiance": the renderer ignores an "intensity" there.
void AppendAreaEmitter(std::string& out, float intensity) {
    text::Element(out, "\t", "emitter").Attr("type", "area").Open();
    text::ValueLine(out, "\t    ", "spectrum", "radiance", intensity);
    text::EndTag(out, "\t", "emitter");
}

std::string FlatShapeText(const FlatShape& shape, const XSI::Light& light, float intensity) {
    std::string out = "\n";
    text::Element(out, "", "shape").Attr("type", shape.type).Open();
    AppendToWorld(out, light);
    AppendAreaEmitter(out, intensity);
    text::EndTag(out, shape.closingIndent, "shape");
    return out;
}

std::string SphereText(const XSI::MATH::CVector3& position, float radius, float intensity) {
    std::string out = "\n";
    text::Element(out, "", "shape").Attr("type", "sphere").Open();
    AppendPointElement(out, "\t    ", "center", position);
    text::ValueLine(out, "\t    ", "float", "radius", radius);
    text::Element(out, "\t    ", "emitter").Attr("type", "area").Open();
    text::Element(out, "\t        ", "blackbody")
        .Attr("name", "radiance")
        .Attr("temperature", text::Number(ScaledIntensity(intensity, kTemperatureFactor)) + "K")
        .Empty();
    text::EndTag(out, "\t    ", "emitter");
    text::EndTag(out, "", "shape");
    return out;
}

// Placed by the light's transformation and emitting like the rectangle and the disk; without
// them the renderer drew a grey cylinder at the origin that gives no light.
std::string CylinderText(const XSI::Light& light, float radius, float intensity) {
    std::string out = "\n";
    text::Element(out, "", "shape").Attr("type", "cylinder").Open();
    text::ValueLine(out, "\t", "float", "radius", radius);
    AppendToWorld(out, light);
    text::Element(out, "\t", "bsdf").Attr("type", "twosided").Open();
    text::Element(out, "\t  ", "bsdf").Attr("type", "diffuse").Empty();
    text::EndTag(out, "\t", "bsdf");
    AppendAreaEmitter(out, intensity);
    text::EndTag(out, "", "shape");
    return out;
}

}  // namespace

std::string WriteAreaLight(const XSI::Light& light, const XSI::MATH::CVector3& position, float intensity) {
    const int kind = static_cast<int>(ParameterAtExportTime(light, "LightAreaGeom"));
    const float radius = FloatParameter(light, "LightAreaXformSX");
    for (const FlatShape& shape : kFlatShapes) {
        if (kind == shape.kind) return FlatShapeText(shape, light, intensity);
    }
    if (kind == 3) return SphereText(position, radius, intensity);
    if (kind == 4) return CylinderText(light, radius, intensity);
    Log("Not valid shape, use square or sphere", XSI::siWarningMsg);
    WarnAboutLight(light, "area shape " + text::Number(kind) + " is not 1 to 4; the light is left out");
    return {};
}

}  // namespace ostrake
