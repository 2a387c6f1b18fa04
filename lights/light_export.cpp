/*
 * Turns the scene's exportable lights into one section of text. Each light is read once into a
 * reading, sorted into a kind and passed to that kind's writer; its text joins the section only if
 * its numbers pass the finite check. A light without a shader, a further environment light or a
 * failed check costs only that light, and the loop goes on. The pass's environment shaders are
 * reported before any light is written.
 */
#include "lights/light_export.h"

#include <vector>

#include "export/common/finite_check.h"
#include "export/common/scene_inventory.h"
#include "lights/environment_light.h"
#include "lights/environment_stack.h"
#include "lights/light_reading.h"
#include "lights/point_light.h"
#include "lights/spot_light.h"
#include "plugin/state/messages.h"
#include "xsi_application.h"

namespace ostrake {
namespace {

enum class LightKind { Environment, Spot, Sky, PointOrArea };

// The environment light shader decides whatever the type; then the type, first match wins.
LightKind KindOf(const LightReading& reading) {
    // Tested before the type, so a light of type 2 with this shader becomes an environment map and
    // not a spot.
    if (reading.shaderId == "vel_environment_light") return LightKind::Environment;
    const int type = static_cast<int>(ParameterAtExportTime(reading.light, "Type"));
    if (type == 2) return LightKind::Spot;
    if (type == 1) return LightKind::Sky;
    // Type 0 and each type without a case above end here; the light's area switch decides between
    // the two later.
    return LightKind::PointOrArea;
}

std::string WriteLight(LightKind kind, const LightReading& reading) {
    switch (kind) {
        case LightKind::Environment: return WriteEnvironmentEmitter(reading);
        case LightKind::Spot: return WriteSpotEmitter(reading);
        case LightKind::Sky: return WriteSkyEmitter();
        case LightKind::PointOrArea: return WritePointOrAreaLight(reading);
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

std::vector<XSI::Light> ExportableLights() {
    std::vector<XSI::Light> lights;
    // The last argument makes the search recursive, so lights nested below other objects are found
    // too.
    for (const XSI::CRef& ref : XSI::Application().GetActiveSceneRoot().FindChildren("", "light", XSI::CStringArray(), true)) {
        XSI::Light light(ref);
        if (IsExportable(light, "light")) lights.push_back(light);
    }
    return lights;
}

bool IsEnvironment(LightKind kind) { return kind == LightKind::Environment || kind == LightKind::Sky; }

// The light that the scene's environment is written from: the first environment light with a
// shader; empty when there is none.
std::string EnvironmentLightName(const std::vector<XSI::Light>& lights) {
    for (const XSI::Light& light : lights) {
        const XSI::CRefArray shaders = light.GetShaders();
        // The count is tested first because a light may have no shader, and the kind can't be told
        // without one.
        if (shaders.GetCount() > 0 && IsEnvironment(KindOf(ReadLight(light, XSI::Shader(shaders[0]))))) {
            return light.GetName().Str();
        }
    }
    return {};
}

}  // namespace

std::string ExportLights() {
    const std::vector<XSI::Light> lights = ExportableLights();
    // Comes before the test for an empty list, so that the pass's shaders are reported even in a
    // scene without lights.
    WarnAboutPassEnvironment(EnvironmentLightName(lights));
    if (lights.empty()) {
        Log("Any Lights for exporter");
        return {};
    }

    std::string section;
    // The renderer refuses a second environment emitter ("envmap" or "sky"): the first is kept.
    bool environmentWritten = false;
    for (const XSI::Light& light : lights) {
        const XSI::CRefArray shaders = light.GetShaders();
        if (shaders.GetCount() == 0) {
            WarnAboutLight(light, "no light shader, nothing is written for it");
            continue;
        }
        const LightReading reading = ReadLight(light, XSI::Shader(shaders[0]));
        LogDebug("Light shader used: " + reading.shaderId);
        // The search logs warnings of its own, so it runs only when the log level is on, and then
        // once for each light that has a shader.
        if (Settings().loglevel) LogDebug("XSI environment finded: " + FindEnvironmentImage());

        const LightKind kind = KindOf(reading);
        const bool environment = IsEnvironment(kind);
        if (environment && environmentWritten) {
            WarnAboutLight(light, "left out, the scene already has an environment emitter");
            continue;
        }
        // Logged before the check: the colour is not written, so it cannot leave the light out.
        if (kind == LightKind::PointOrArea) LogColorValues(reading.shader);
        // Must be created before the light is written and asked afterwards, so that it covers the
        // numbers written in between.
        const FiniteCheck check;
        const std::string text = WriteLight(kind, reading);
        if (!check.Passed()) {
            ReportNotFinite("Light", light.GetName().Str());
            continue;
        }
        // Set only once the text is accepted: an environment light that fails the check leaves the
        // place free for the next one.
        if (environment) environmentWritten = true;
        section += text;
    }
    return section;
}

}  // namespace ostrake
