/*
 * Runs the whole export from the settings property's button and checks that it finishes when no
 * light can be written. Each case sets up a mesh, a camera and at most one light, then reads the
 * scene file and the log.
 */
#include <gtest/gtest.h>

#include "light_scene.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::SceneBuilder;

class LightExportTest : public PluginTest {};

struct SectionCase {
    const char* label;
    bool light;
    bool hidden;
    bool exportHidden;  // use_hidden_light
    bool written;       // the light reaches the scene file
};

TEST_F(LightExportTest, WithoutExportableLightsTheExportGoesOn) {
    const SectionCase cases[] = {
        {"no light", false, false, true, false},
        {"hidden light, hidden lights off", true, true, false, false},
        {"hidden light, hidden lights on", true, true, true, true},
        {"visible light, hidden lights off", true, false, false, true},
    };
    for (const SectionCase& c : cases) {
        SceneBuilder scene;
        scene.AddObject(scene.Root(), "mesh", "polymsh");
        scene.AddObject(scene.Root(), "camera", "camera");
        if (c.light) {
            TestLight key = AddLight(scene, scene.Root(), "Key", 0);
            // Hides the light only; the mesh stays visible, so "shape obj" is expected in every
            // case.
            if (c.hidden) scene.SetVisibility(key.light, false, false);
        }
        scene.Activate();
        AddSettingsProperty();
        Set("use_hidden_light", c.exportHidden);
        XSI::host::ClearLog();
        Press("export_vel");
        const std::string written = ReadFile(temp_ / "scene.xml");
        // The closing tag shows that the export ran to its end.
        EXPECT_TRUE(written.ends_with("</scene>")) << c.label;
        const std::vector<std::string> expected =
            c.written ? std::vector<std::string>{"emitter point", "shape obj"} : std::vector<std::string>{"shape obj"};
        EXPECT_EQ(Elements(written), expected) << c.label;
        // The message is due exactly when no light was written, whether there was none or it was
        // hidden and left out.
        EXPECT_EQ(Logged("Any Lights for exporter", 8), !c.written) << c.label;
        EXPECT_TRUE(Messages(1).empty()) << c.label;
    }
}

}  // namespace
}  // namespace ostrake::testing
