#include "lights/light_reading.h"

#include "plugin/messages.h"
#include "plugin/run_state.h"

namespace ostrake {

LightReading ReadLight(const XSI::Light& light, const XSI::Shader& shader) {
    LightReading reading;
    reading.light = light;
    reading.shader = shader;
    reading.shaderId = LightShaderId(shader.GetProgID());
    reading.position = WorldOrigin(light);
    reading.intensity = FloatParameter(shader, "intensity");
    return reading;
}

std::string LightShaderId(const XSI::CString& progId) {
    const XSI::CStringArray fields = progId.Split(".");
    return fields.GetCount() > 1 ? fields[1].Str() : std::string();
}

XSI::CValue ParameterAt(const XSI::ProjectItem& item, const char* name) {
    return item.GetParameterValue(name, State().exportTime);
}

float FloatParameter(const XSI::ProjectItem& item, const char* name) {
    return static_cast<float>(ParameterAt(item, name));
}

float ScaledIntensity(float intensity, double factor) {
    return static_cast<float>(static_cast<double>(intensity) * factor);
}

void WarnAboutLight(const XSI::X3DObject& light, const std::string& what) {
    Log("Light " + light.GetName().Str() + ": " + what, XSI::siWarningMsg);
}

XSI::MATH::CTransformation GlobalTransformAt(const XSI::X3DObject& object) {
    return object.GetKinematics().GetGlobal().GetTransform(State().exportTime);
}

XSI::MATH::CVector3 WorldOrigin(const XSI::X3DObject& object) {
    XSI::MATH::CVector3 origin;
    origin.MulByTransformationInPlace(GlobalTransformAt(object));
    return origin;
}

}  // namespace ostrake
