/*
 * Appends the lines that the point and spot emitters share to a text that the caller has already
 * begun; the caller also opens and closes the enclosing element.
 */
#include "lights/emitter_lines.h"

#include "export/common/scene_text.h"
#include "lights/light_reading.h"

namespace ostrake {
namespace {

constexpr double kIntensityFactor = 65.0;

}  // namespace

void AppendWeightAndIntensity(std::string& out, float intensity) {
    text::ValueLine(out, "\t", "float", "samplingWeight", "1");
    // An intensity of 2 is written as 130.
    text::ValueLine(out, "\t", "spectrum", "intensity", ScaledIntensity(intensity, kIntensityFactor));
}

void AppendPointElement(std::string& out, const char* indent, const char* name, const XSI::MATH::CVector3& position) {
    text::Element(out, indent, "point")
        .Attr("name", name)
        .Attr("x", position.GetX())
        .Attr("y", position.GetY())
        .Attr("z", position.GetZ())
        .Empty();
}

}  // namespace ostrake
