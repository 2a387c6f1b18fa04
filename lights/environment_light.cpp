/*
 * Builds the emitters that surround the whole scene: an image map taken from a light's shader, and
 * a sky with no settings. Each function returns one complete element that starts with a newline,
 * so results can be joined directly.
 */
#include "lights/environment_light.h"

#include "export/common/scene_paths.h"
#include "export/common/scene_text.h"
#include "plugin/state/run_state.h"

namespace ostrake {

std::string WriteEnvironmentEmitter(const LightReading& reading) {
    const std::string image = ParameterAtExportTime(reading.shader, "env_file").GetAsText().Str();
    if (!SceneFileExists(image)) {
        WarnAboutLight(reading.light, "environment image not found: " + image);
    }
    std::string out = "\n";
    text::Element(out, "", "emitter").Attr("type", "envmap").Attr("id", "light_env").Open();
    text::ValueLine(out, "\t", "string", "filename", image);
    text::Element(out, "\t", "transform").Attr("name", "toWorld").Open();
    // Only the image map gets this half turn about the vertical axis.
    text::Element(out, "\t", "rotate").Attr("y", "1").Attr("angle", "-180").Empty();
    text::EndTag(out, "\t", "transform");
    // The intensity goes out as it is, without the factor of 65 that point and spot emitters
    // apply.
    text::ValueLine(out, "\t", "float", "scale", reading.intensity);
    text::EndTag(out, "", "emitter");
    return out;
}

// The host is Y-up, and so is the renderer's sky: it takes no rotation.
std::string WriteSkyEmitter() {
    std::string out = "\n";
    text::Element(out, "", "emitter").Attr("type", "sky").Empty();
    return out;
}

}  // namespace ostrake
