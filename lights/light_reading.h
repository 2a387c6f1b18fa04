#pragma once
#include <string>

#include "export/common/export_time.h"
#include "xsi_camera.h"
#include "xsi_math.h"
#include "xsi_shader.h"

namespace ostrake {

// What the emitters read of every light, at the export time.
struct LightReading {
    XSI::Light light;
    XSI::Shader shader;             // the light shader: the first of the light's shaders
    std::string shaderId;           // second field of the shader's ProgID
    XSI::MATH::CVector3 position;   // the light's origin in world space
    float intensity = 0.0f;         // the light shader's "intensity"
};

LightReading ReadLight(const XSI::Light& light, const XSI::Shader& shader);

// A parameter at the export time as a single-precision number.
float FloatParameter(const XSI::ProjectItem& item, const char* name);

// An intensity times a factor, taken in double precision and kept in single precision.
float ScaledIntensity(float intensity, double factor);

// A warning about one light: "Light <name>: <what>".
void WarnAboutLight(const XSI::X3DObject& light, const std::string& what);

}  // namespace ostrake
