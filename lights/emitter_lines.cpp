#include "lights/emitter_lines.h"

#include "export/scene_text.h"
#include "lights/light_reading.h"

namespace ostrake {
namespace {

constexpr double kIntensityFactor = 65.0;

}  // namespace

void AppendWeightAndIntensity(std::string& out, float intensity) {
    text::Element(out, "\t", "float").Attr("name", "samplingWeight").Attr("value", "1").Empty();
    text::Element(out, "\t", "spectrum")
        .Attr("name", "intensity")
        .Attr("value", ScaledIntensity(intensity, kIntensityFactor))
        .Empty();
}

void AppendPointElement(std::string& out, const char* indent, const char* name, const XSI::MATH::CVector3& position) {
    text::Element(out, indent, "point")
        .Attr("name", name)
        .Attr("x", position.GetX())
        .Attr("y", position.GetY())
        .Attr("z", position.GetZ())
        .Empty();
}

std::string PointText(const XSI::MATH::CVector3& point) {
    return text::Point(point.GetX(), point.GetY(), point.GetZ());
}

}  // namespace ostrake
