/*
 * Exports small light scenes and checks which emitter or shape each light becomes, which lights
 * are left out, and which messages say so. Each test fills a SceneBuilder and activates it before
 * calling ExportLights, which takes no scene argument. Elements then reduces the exported text to
 * its top-level elements, so order and kind are compared but not values. Where messages are
 * compared, the log is cleared between Activate and the export, so that only the export's own
 * messages count.
 */
#include <gtest/gtest.h>

#include "light_scene.h"
#include "lights/light_export.h"
#include "plugin/state/run_state.h"
#include "support/section_writer_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

class LightKindsTest : public SectionWriterTest {
protected:
    // An environment light whose image exists beside the scene file.
    void AddEnvironmentLight(SceneBuilder& scene, const std::string& name) {
        WriteFile(temp_.Path() / "sky.hdr", "");
        // Puts the scene path into the folder that holds the image, so that the bare name
        // "sky.hdr" set below can be read relative to it. The scene file itself is not created
        // here.
        State().sceneFilePath = temp_ / "scene.xml";
        scene.SetParameter(AddLight(scene, scene.Root(), name, 0, kEnvironmentLight).shader, "env_file",
                           XSI::CString("sky.hdr"));
    }
};

TEST_F(LightKindsTest, TheEnvironmentShaderWinsOverAnyType) {
    struct Case {
        int type;
        bool area;
    };
    // Under the soft light shader, types 0, 1 and 2 give a point, a sky and a spot, and an area
    // light gives a shape. Here the shader has to override all four.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{0, true}}) {
        SceneBuilder scene;
        TestLight env = AddLight(scene, scene.Root(), "Env", c.type, kEnvironmentLight);
        scene.SetParameter(env.light, "LightArea", c.area);
        scene.Activate();
        EXPECT_EQ(Elements(ExportLights()), std::vector<std::string>{"emitter envmap"})
            << "type " << c.type << " area " << c.area;
    }
}

// A sky and an envmap compete for the same single place, so whichever light comes first keeps it.
// The point lights around the pair show that only the loser is skipped and that the export goes on
// after it.
TEST_F(LightKindsTest, OneEnvironmentEmitterPerFileTheFirstInTheHostsOrder) {
    struct Case {
        const char* label;
        bool firstIsSky, secondIsSky;
        std::vector<std::string> elements;
    };
    const Case cases[] = {
        {"two environment lights", false, false, {"emitter point", "emitter envmap", "emitter point"}},
        {"environment, then sky", false, true, {"emitter point", "emitter envmap", "emitter point"}},
        {"sky, then environment", true, false, {"emitter point", "emitter sky", "emitter point"}},
    };
    for (const Case& c : cases) {
        SceneBuilder scene;
        AddLight(scene, scene.Root(), "Before", 0);
        // The names follow the order of creation, not the kind of light. Second therefore loses in
        // each case, and one expected message serves them all.
        for (const auto& [name, sky] : {std::pair{"First", c.firstIsSky}, std::pair{"Second", c.secondIsSky}}) {
            if (sky) AddLight(scene, scene.Root(), name, 1);
            else AddEnvironmentLight(scene, name);
        }
        AddLight(scene, scene.Root(), "After", 0);
        scene.Activate();
        XSI::host::ClearLog();
        EXPECT_EQ(Elements(ExportLights()), c.elements) << c.label;
        EXPECT_EQ(Messages(4), std::vector<std::string>{
                                   "Light Second: left out, the scene already has an environment emitter"})
            << c.label;
    }
}

// Odd and Spot carry the same unsupported shader. Type 0 is refused for it with two messages,
// while type 2 still becomes a spot. Panel has type 0 as well, but its area flag turns it into a
// disk.
TEST_F(LightKindsTest, OnlyAPointLightNeedsTheSoftLightShader) {
    SceneBuilder scene;
    AddLight(scene, scene.Root(), "Key", 0);
    AddLight(scene, scene.Root(), "Odd", 0, "Softimage.light_photometric.1.0");
    AddLight(scene, scene.Root(), "Spot", 2, "Softimage.light_photometric.1.0");
    TestLight area = AddAreaLight(scene, "Panel", 2);
    scene.SetParameter(area.shader, "intensity", 3.0);
    scene.Activate();
    XSI::host::ClearLog();
    EXPECT_EQ(Elements(ExportLights()), (std::vector<std::string>{"emitter point", "emitter spot", "shape disk"}));
    EXPECT_EQ(Messages(4), (std::vector<std::string>{
                               "Not valid Node connect",
                               "Light Odd: its shader \"light_photometric\" gives no point emitter; the light is left out"}));
}

TEST_F(LightKindsTest, ShaderIdIsTheSecondFieldOfTheProgId) {
    struct Case {
        const char* progId;
        std::vector<std::string> elements;
    };
    const Case cases[] = {
        {"Softimage.soft_light.1.0", {"emitter point"}},
        {"Velorin.vel_environment_light", {"emitter envmap"}},
        // Without "." the id is empty: an unsupported shader.
        {"soft_light", {}},
        {"vel_environment_light", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SceneBuilder scene;
        // Type 0 makes the shader id decide the result; a spot light is written even with an
        // unsupported shader.
        AddLight(scene, scene.Root(), "Light", 0, c.progId);
        scene.Activate();
        XSI::host::ClearLog();
        EXPECT_EQ(Elements(ExportLights()), c.elements) << c.progId;
        // The message has to appear exactly when nothing is written, so this one line also checks
        // that the two supported ids stay quiet.
        EXPECT_EQ(Logged("Not valid Node connect", 4), c.elements.empty()) << c.progId;
    }
}

TEST_F(LightKindsTest, ALightWithoutShaderIsLeftOutWithAWarning) {
    SceneBuilder scene;
    // Added by hand because AddLight would attach a shader.
    scene.AddObject(scene.Root(), "Bare", "light");
    AddLight(scene, scene.Root(), "Key", 0);
    scene.Activate();
    XSI::host::ClearLog();
    EXPECT_EQ(Elements(ExportLights()), std::vector<std::string>{"emitter point"});
    EXPECT_EQ(Messages(4), std::vector<std::string>{"Light Bare: no light shader, nothing is written for it"});
}

TEST_F(LightKindsTest, AnAreaShapeOtherThanOneToFourIsLeftOut) {
    // These are the nearest values outside the valid range on either side. Within it, 1 gives a
    // rectangle, 2 a disk and 3 a sphere.
    for (int geometry : {0, 5}) {
        SceneBuilder scene;
        AddAreaLight(scene, "Panel", geometry);
        AddLight(scene, scene.Root(), "Key", 0);
        scene.Activate();
        XSI::host::ClearLog();
        EXPECT_EQ(Elements(ExportLights()), std::vector<std::string>{"emitter point"}) << geometry;
        EXPECT_EQ(Messages(4), (std::vector<std::string>{"Not valid shape, use square or sphere",
                                                         "Light Panel: area shape " + std::to_string(geometry) +
                                                             " is not 1 to 4; the light is left out"}))
            << geometry;
    }
}

}  // namespace
}  // namespace ostrake::testing
