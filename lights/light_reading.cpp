/*
 * Reads the values that the light writers share, once per light, so that the choice of kind and
 * the writing work from the same reading. Also holds the small number and warning helpers that
 * those writers use.
 */
#include "lights/light_reading.h"

#include "export/common/shader_id.h"
#include "export/common/transforms.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {

LightReading ReadLight(const XSI::Light& light, const XSI::Shader& shader) {
    LightReading reading;
    reading.light = light;
    reading.shader = shader;
    reading.shaderId = ShaderId(shader).Str();
    // Taken from the global transformation, so the transformations of the light's parents are
    // included.
    reading.position = GlobalTransformation(light).GetTranslation();
    reading.intensity = FloatParameter(shader, "intensity");
    return reading;
}

float FloatParameter(const XSI::ProjectItem& item, const char* name) {
    return static_cast<float>(ParameterAtExportTime(item, name));
}

// With a factor of 65 the product is exact in double precision and is rounded only by the cast
// back.
float ScaledIntensity(float intensity, double factor) {
    return static_cast<float>(static_cast<double>(intensity) * factor);
}

void WarnAboutLight(const XSI::X3DObject& light, const std::string& what) {
    Log("Light " + light.GetName().Str() + ": " + what, XSI::siWarningMsg);
}

}  // namespace ostrake
