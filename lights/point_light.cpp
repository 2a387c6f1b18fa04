/*
 * Writes the lights that are neither environment, spot nor sky. The area switch is tested first
 * and hands the light on to the area writer; only without it does the shader id decide between a
 * point emitter and nothing.
 */
#include "lights/point_light.h"

#include "export/common/scene_text.h"
#include "lights/area_light.h"
#include "lights/emitter_lines.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {

void LogColorValues(const XSI::Shader& shader) {
    // Leaves before the colour is read, since the message is its only use.
    if (!Settings().loglevel) return;
    float red = 0, green = 0, blue = 0, alpha = 0;
    shader.GetColorParameterValue("color", red, green, blue, alpha, State().exportTime);
    LogDebug("Color values: " + text::Number(red) + " " + text::Number(green) + " " + text::Number(blue));
}

std::string WritePointOrAreaLight(const LightReading& reading) {
    if (static_cast<bool>(ParameterAtExportTime(reading.light, "LightArea"))) {
        return WriteAreaLight(reading.light, reading.position, reading.intensity);
    }
    // An empty result is not an error for the caller: it adds nothing to the section and the
    // export goes on.
    if (reading.shaderId != "soft_light") {
        Log("Not valid Node connect", XSI::siWarningMsg);
        WarnAboutLight(reading.light, "its shader \"" + reading.shaderId + "\" gives no point emitter; the light is left out");
        return {};
    }
    std::string out = "\n";
    text::Element(out, "", "emitter").Attr("type", "point").Open();
    // The position is already in world space, so the emitter needs no transform.
    AppendPointElement(out, "\t", "position", reading.position);
    AppendWeightAndIntensity(out, reading.intensity);
    text::EndTag(out, "", "emitter");
    return out;
}

}  // namespace ostrake
