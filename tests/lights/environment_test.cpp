/*
 * Exports the light section of small scenes and checks what becomes of their environment: the
 * image named by an environment light, and the shaders in the pass's environment stack, which are
 * reported but not written. Each case builds a scene, activates it, clears the log, calls
 * ExportLights and then compares the XML and the logged messages. The log is cleared last before
 * the export, so that messages from building the scene are not counted. State and settings must be
 * in place before the export, which reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "light_scene.h"
#include "lights/light_export.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
#include "support/section_writer_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::SceneBuilder;

class EnvironmentTest : public SectionWriterTest {};

TEST_F(EnvironmentTest, AMissingImageIsWrittenAsGivenWithAWarning) {
    // Relative paths are taken from the scene file's folder, not from the working folder.
    State().sceneFilePath = temp_ / "out/scene.xml";
    // Empty files are enough: the cases that name them expect no warning, so the export asks
    // whether the image is there and not what it holds.
    WriteFile(temp_.Path() / "out/sky.hdr", "");
    WriteFile(temp_.Path() / "out/maps/studio.exr", "");
    WriteFile(temp_.Path() / "elsewhere.hdr", "");
    struct Case {
        std::string image;
        std::string written;  // the filename attribute's value
        bool warned;
    };
    // A plain "elsewhere.hdr" is warned about although the file exists, because it lies one folder
    // above the scene file's. "maps" exists too, but a folder does not count as an image. In each
    // case the name is still written out, escaped for XML where needed.
    const Case cases[] = {
        {"sky.hdr", "sky.hdr", false},
        {"maps/studio.exr", "maps/studio.exr", false},
        {temp_ / "elsewhere.hdr", temp_ / "elsewhere.hdr", false},
        {"elsewhere.hdr", "elsewhere.hdr", true},
        {temp_ / "out/gone.hdr", temp_ / "out/gone.hdr", true},
        {"maps", "maps", true},
        {"night & day.hdr", "night &amp; day.hdr", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SceneBuilder scene;
        TestLight env = AddLight(scene, scene.Root(), "Env", 0, kEnvironmentLight);
        scene.SetParameter(env.shader, "env_file", XSI::CString(c.image));
        scene.Activate();
        XSI::host::ClearLog();
        EXPECT_EQ(LineWith(ExportLights(), "filename"), "\t<string name=\"filename\" value=\"" + c.written + "\"/>")
            << c.image;
        // The warning quotes the name as the user gave it, so "night & day.hdr" keeps its bare
        // ampersand here while the XML has the escaped one.
        const std::vector<std::string> expected =
            c.warned ? std::vector<std::string>{"Light Env: environment image not found: " + c.image}
                     : std::vector<std::string>{};
        // The whole list is compared, so a warning too many fails as well as a missing one.
        EXPECT_EQ(Messages(4), expected) << c.image;
    }
}

TEST_F(EnvironmentTest, TheDebugLookupOfTheEnvironmentStackRunsOnlyWithLoglevel) {
    SceneBuilder scene;
    TestLight key = AddLight(scene, scene.Root(), "Key", 0);
    scene.SetColorParameter(key.shader, "color", 1, 0.5f, 0.25f);
    XSI::host::ObjectId stack = scene.AddEnvironmentShader("Environment", "Softimage.sib_environment.1.0");
    // One clip for each outcome: no path, a wrong extension, and accepted files. sky.hdr draws no
    // warning but SKY.HDR does, so the case of the extension matters. Of the two accepted clips
    // only studio.exr, the later one, is named in the debug messages.
    for (const char* path : {"", "studio.png", "sky.hdr", "SKY.HDR", "studio.exr"}) scene.AddImageClip(stack, path);
    scene.Activate();

    // Expected in both runs and ahead of the lookup's warnings, since it does not depend on
    // loglevel.
    const std::string leftOut =
        "Environment shader Environment (sib_environment) of the pass is left out: the renderer's environment comes "
        "only from a light (a vel_environment_light shader or a sky), and the scene has none";
    const std::vector<std::string> lookupWarnings = {leftOut, " None file selected for environment",
                                                     " Not valid IBL file: studio.png", " Not valid IBL file: SKY.HDR"};
    const std::vector<std::string> debugMessages = {"Light shader used: soft_light", "XSI environment finded: studio.exr",
                                                    "Color values: 1 0.5 0.25"};
    for (bool loglevel : {false, true}) {
        Settings().loglevel = loglevel;
        XSI::host::ClearLog();
        const std::string lights = ExportLights();
        // The same elements in both runs: the lookup adds to the log and leaves the exported
        // lights alone.
        EXPECT_EQ(Elements(lights), std::vector<std::string>{"emitter point"}) << loglevel;
        EXPECT_EQ(Messages(4), loglevel ? lookupWarnings : std::vector<std::string>{leftOut}) << loglevel;
        EXPECT_EQ(Messages(8), loglevel ? debugMessages : std::vector<std::string>{}) << loglevel;
    }
}

// Every shader of the pass's environment stack is named as left out, with where the scene's
// environment comes from instead: the environment light, a sky, or none at all.
TEST_F(EnvironmentTest, EveryShaderOfThePassEnvironmentIsNamedAsLeftOut) {
    const std::string none =
        "the renderer's environment comes only from a light (a vel_environment_light shader or a sky), and the scene "
        "has none";
    struct Case {
        int lightType;            // -1: no light
        const char* lightShader;  // the light's shader
        std::vector<std::string> elements;
        std::string why;
    };
    // The environment shader gives an envmap from a light of type 0, and type 1 gives a sky with
    // the soft light shader. A soft light of type 0 is only a point emitter, so its reason is the
    // same as with no light at all.
    const std::vector<Case> cases = {
        {-1, "", {}, none},
        {0, kEnvironmentLight, {"emitter envmap"}, "the environment is written from the light Env"},
        {1, kSoftLight, {"emitter sky"}, "the environment is written from the light Env"},
        {0, kSoftLight, {"emitter point"}, none},
    };
    for (const Case& c : cases) {
        // Two cases share the same reason, so the light type is added to tell them apart.
        SCOPED_TRACE(c.why + " " + std::to_string(c.lightType));
        SceneBuilder scene;
        scene.AddEnvironmentShader("Sky", "Softimage.sib_environment.1.0");
        scene.AddEnvironmentShader("Gradient", "Softimage.sib_color_gradient.1.0");
        if (c.lightType >= 0) AddLight(scene, scene.Root(), "Env", c.lightType, c.lightShader);
        scene.Activate();
        XSI::host::ClearLog();
        const std::string lights = ExportLights();
        EXPECT_EQ(Elements(lights), c.elements);
        const std::vector<std::string> warnings = Messages(4);
        // Fatal, because the lines below index the first two warnings; others may follow them.
        ASSERT_GE(warnings.size(), 2u);
        EXPECT_EQ(warnings[0], "Environment shader Sky (sib_environment) of the pass is left out: " + c.why);
        EXPECT_EQ(warnings[1], "Environment shader Gradient (sib_color_gradient) of the pass is left out: " + c.why);
    }
}

}  // namespace
}  // namespace ostrake::testing
