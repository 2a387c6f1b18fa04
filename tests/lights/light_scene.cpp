/*
 * Builds the lights that the light tests export and picks elements or single lines out of the
 * resulting text. AddAreaLight goes through AddLight, so an area light starts as type 0 with the
 * soft light shader. The text helpers read line by line instead of parsing XML, so they depend on
 * how the writers break and indent lines.
 */
#include "light_scene.h"

#include <sstream>

namespace ostrake::testing {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

TestLight AddLight(SceneBuilder& scene, ObjectId parent, const std::string& name, int type, const char* progId) {
    TestLight made;
    made.light = scene.AddObject(parent, name, "light");
    scene.SetParameter(made.light, "Type", type);
    made.shader = scene.AddShader(made.light, name + "_shader", progId);
    scene.SetParameter(made.shader, "intensity", 1.0);
    // Wrapped in a string so that the characters are compared and not the pointers; progId must
    // not be null.
    if (std::string(progId) == kEnvironmentLight) {
        scene.SetParameter(made.shader, "env_file", XSI::CString(""));
    } else {
        scene.SetParameter(made.shader, "spread", 0.0);
        scene.SetColorParameter(made.shader, "color", 1, 1, 1, 1);
    }
    return made;
}

TestLight AddAreaLight(SceneBuilder& scene, const std::string& name, int geometry) {
    TestLight made = AddLight(scene, scene.Root(), name, 0);
    scene.SetParameter(made.light, "LightArea", true);
    scene.SetParameter(made.light, "LightAreaGeom", geometry);
    return made;
}

std::vector<std::string> Elements(const std::string& lights) {
    std::vector<std::string> elements;
    std::istringstream in(lights);
    for (std::string line; std::getline(in, line);) {
        for (const std::string element : {"emitter", "shape"}) {
            const std::string start = "<" + element + " type=\"";
            // Indented lines fail this test, which keeps nested elements out of the result.
            if (!line.starts_with(start)) continue;
            // For <emitter type="point"> the start is 15 characters long and the closing quote
            // stands at 20, so the five characters "point" are taken.
            elements.push_back(element + " " + line.substr(start.size(), line.find('"', start.size()) - start.size()));
        }
    }
    return elements;
}

std::string LineWith(const std::string& text, const std::string& marker) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(marker) != std::string::npos) return line;
    }
    return {};
}

}  // namespace ostrake::testing
