#pragma once
#include <string>
#include <vector>

#include "builder/scene_builder.h"

namespace ostrake::testing {

constexpr const char* kSoftLight = "Softimage.soft_light.1.0";
constexpr const char* kEnvironmentLight = "Velorin.vel_environment_light.1.0";

struct TestLight {
    XSI::host::ObjectId light;
    XSI::host::ObjectId shader;
};

// A light of a type below `parent` with its light shader "<name>_shader": "intensity" 1,
// "spread" 0 and a white "color" (an environment light shader: "env_file" empty instead).
TestLight AddLight(XSI::host::SceneBuilder& scene, XSI::host::ObjectId parent, const std::string& name, int type,
                   const char* progId = kSoftLight);
// An area light of a geometry kind below the root.
TestLight AddAreaLight(XSI::host::SceneBuilder& scene, const std::string& name, int geometry);

// The top-level elements of a light section in order, as element and type: "emitter point",
// "shape disk".
std::vector<std::string> Elements(const std::string& lights);

// The line of a text that contains `marker`, without its line feed; empty when none does.
std::string LineWith(const std::string& text, const std::string& marker);

}  // namespace ostrake::testing
