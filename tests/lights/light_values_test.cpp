/*
 * Checks the numbers that reach the exported light text: intensity factors, animated values at the
 * export frame, and values that overflow. Most tests pick one line with LineWith and compare it
 * whole, indentation included, so a change in layout fails them as surely as a wrong number. Since
 * LineWith returns the first match, the order in which lights are added matters wherever several
 * of them write similar lines. The remaining tests look at the list of elements and at the log, to
 * see whether a light was written or left out.
 */
#include <gtest/gtest.h>

#include <limits>

#include "light_scene.h"
#include "lights/light_export.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
#include "xsi_application.h"
#include "support/section_writer_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

class LightValuesTest : public SectionWriterTest {};

// One light and the one line expected from it. The marker has to occur in that line and in no
// earlier one, because the first match is what gets compared.
struct IntensityCase {
    const char* label;
    int type;
    int areaGeometry;  // 0: no area light
    const char* progId;
    double intensity;
    const char* marker;
    const char* line;
};

TEST_F(LightValuesTest, IntensityFactorsOfEachEmitter) {
    // Point and spot multiply the intensity by 65, a sphere turns it into a temperature by 6500,
    // and environment, rectangle and disk keep it. In single precision 0.3 is about 0.300000012.
    // Times 65 that is 19.50000077, whose nearest single-precision value is 19.5; times 6500 it is
    // 1950.000077, whose nearest one is about 1950.000122, hence "1950.0001K".
    const IntensityCase cases[] = {
        {"point", 0, 0, kSoftLight, 1, "intensity", "\t<spectrum name=\"intensity\" value=\"65\"/>"},
        {"spot", 2, 0, kSoftLight, 1, "intensity", "\t<spectrum name=\"intensity\" value=\"65\"/>"},
        {"environment", 0, 0, kEnvironmentLight, 1, "scale", "\t<float name=\"scale\" value=\"1\"/>"},
        {"rectangle", 0, 1, kSoftLight, 2, "radiance", "\t    <spectrum name=\"radiance\" value=\"2\"/>"},
        {"disk", 0, 2, kSoftLight, 2, "radiance", "\t    <spectrum name=\"radiance\" value=\"2\"/>"},
        {"sphere", 0, 3, kSoftLight, 1, "radiance", "\t        <blackbody name=\"radiance\" temperature=\"6500K\"/>"},
        // Products taken in double precision and kept in single precision.
        {"point 0.3", 0, 0, kSoftLight, 0.3, "intensity", "\t<spectrum name=\"intensity\" value=\"19.5\"/>"},
        {"sphere 0.3", 0, 3, kSoftLight, 0.3, "radiance", "\t        <blackbody name=\"radiance\" temperature=\"1950.0001K\"/>"},
        {"environment 0.3", 0, 0, kEnvironmentLight, 0.3, "scale", "\t<float name=\"scale\" value=\"0.3\"/>"},
    };
    for (const IntensityCase& c : cases) {
        SceneBuilder scene;
        TestLight light = AddLight(scene, scene.Root(), "Light", c.type, c.progId);
        // With geometry 0 the area flag is not set and the light's type and shader decide the
        // element. AddAreaLight is not used because it offers no choice of shader.
        if (c.areaGeometry != 0) {
            scene.SetParameter(light.light, "LightArea", true);
            scene.SetParameter(light.light, "LightAreaGeom", c.areaGeometry);
        }
        scene.SetParameter(light.shader, "intensity", c.intensity);
        scene.Activate();
        EXPECT_EQ(LineWith(ExportLights(), c.marker), c.line) << c.label;
    }
}

TEST_F(LightValuesTest, TheColourNeverReachesTheSceneText) {
    SceneBuilder scene;
    for (int type : {0, 1, 2}) {
        TestLight light = AddLight(scene, scene.Root(), "Light" + std::to_string(type), type);
        // These components are exact in binary, so a written colour would show up as just these
        // digits and the search below would find it.
        scene.SetColorParameter(light.shader, "color", 0.125f, 0.25f, 0.375f);
    }
    scene.SetParameter(AddAreaLight(scene, "Panel", 1).shader, "intensity", 3.0);
    scene.Activate();
    const std::string lights = ExportLights();
    EXPECT_EQ(Elements(lights), (std::vector<std::string>{"emitter point", "emitter sky", "emitter spot", "shape rectangle"}));
    for (const char* component : {"0.125", "0.25", "0.375", "color"}) {
        EXPECT_EQ(lights.find(component), std::string::npos) << component;
    }
}

// A frame export reads positions, targets, area transformations and parameters at its frame.
TEST_F(LightValuesTest, AFrameExportReadsEveryLightAtItsFrame) {
    SceneBuilder scene;
    scene.SetPlayControl(1, 20, 1);
    // Holds x fixed and lets y rise from 0 at frame 1 to 10 at frame 11, which makes 5 at frame 6.
    // Each object gets an x of its own, so a line that took another object's transformation would
    // show the wrong x.
    const auto risingFrom = [&](ObjectId object, double x) {
        XSI::host::LocalTransform local;
        local.translation[0] = x;
        local.translation[1].keys = {{1, 0}, {11, 10}};
        scene.SetTransform(object, local);
    };
    TestLight point = AddLight(scene, scene.Root(), "Key", 0);
    risingFrom(point.light, 1);
    // Halfway between the keys the intensity is 2, and 2 times 65 gives the 130 expected below.
    scene.SetAnimatedParameter(point.shader, "intensity", {{1, 1}, {11, 3}});
    ObjectId rig = scene.AddObject(scene.Root(), "Spot_Root", "null");
    TestLight spot = AddLight(scene, rig, "Spot", 2);
    // Has to be added after the spot: the export aims at the second child of the spot's parent.
    ObjectId interest = scene.AddObject(rig, "Spot_Interest", "null");
    risingFrom(spot.light, 2);
    risingFrom(interest, 3);
    scene.SetAnimatedParameter(spot.light, "LightCone", {{1, 40}, {11, 60}});
    TestLight panel = AddAreaLight(scene, "Panel", 1);
    risingFrom(panel.light, 4);
    TestLight bulb = AddAreaLight(scene, "Bulb", 3);
    risingFrom(bulb.light, 5);
    scene.Activate();

    // Frame 6 lies midway between the keys at 1 and 11, so a value read at either key would differ
    // from the expected one.
    State().exportTime = 6;
    const std::string lights = ExportLights();
    EXPECT_EQ(LineWith(lights, "position"), "\t<point name=\"position\" x=\"1\" y=\"5\" z=\"0\"/>");
    // The spot writes an intensity line too, with its constant 65. Key was added first, so the
    // first match is the animated one.
    EXPECT_EQ(LineWith(lights, "intensity\" value"), "\t<spectrum name=\"intensity\" value=\"130\"/>");
    EXPECT_EQ(LineWith(lights, "origin"), "\t\t<lookat origin=\"2, 5, 0\"");
    EXPECT_EQ(LineWith(lights, "target"), "\t\t  target=\"3, 5, 0\"/>");
    // The cone runs from 40 to 60 and stands at 50 at this frame.
    EXPECT_EQ(LineWith(lights, "cutoffAngle"), "\t<float name=\"cutoffAngle\" value=\"50\"/>");
    EXPECT_EQ(LineWith(lights, "translate"), "\t\t<translate x=\"4\" y=\"5\" z=\"0\"/>");
    EXPECT_EQ(LineWith(lights, "center"), "\t    <point name=\"center\" x=\"5\" y=\"5\" z=\"0\"/>");
}

struct NotFiniteCase {
    const char* label;
    // Adds the light named "Odd" whose numbers are not all finite.
    void (*build)(SceneBuilder& scene);
};

// A light whose transformation or parameters give a number that is not finite is left out with
// an error naming it; the other lights are written.
TEST_F(LightValuesTest, ALightWithANumberThatIsNotFiniteIsLeftOut) {
    // The largest single-precision value is about 3.4e38. An intensity of 1e37 still fits, but
    // times 65 it becomes 6.5e38 and overflows only in the product. The cases with 1e39 are beyond
    // the limit before any calculation.
    const NotFiniteCase cases[] = {
        {"point beyond the largest double",
         [](SceneBuilder& scene) {
             // The parent scales by 1e308 and the light sits at z = 2 below it, so its global z
             // would be 2e308. That exceeds the largest double, about 1.8e308, although each
             // number set here is finite.
             ObjectId far = scene.AddObject(scene.Root(), "Far", "null");
             scene.SetSRT(far, {1e308, 1e308, 1e308}, {0, 0, 0}, {0, 0, 0});
             ObjectId odd = AddLight(scene, far, "Odd", 0).light;
             scene.SetSRT(odd, {1, 1, 1}, {0, 0, 0}, {0, 0, 2});
         }},
        {"spot whose intensity times 65 leaves single precision",
         [](SceneBuilder& scene) { scene.SetParameter(AddLight(scene, scene.Root(), "Odd", 2).shader, "intensity", 1e37); }},
        {"spot whose spread is not finite",
         [](SceneBuilder& scene) { scene.SetParameter(AddLight(scene, scene.Root(), "Odd", 2).shader, "spread", 1e39); }},
        {"environment whose intensity is not finite",
         [](SceneBuilder& scene) {
             scene.SetParameter(AddLight(scene, scene.Root(), "Odd", 0, kEnvironmentLight).shader, "intensity", 1e39);
         }},
        {"rectangle beyond the largest double",
         [](SceneBuilder& scene) {
             // The z translation is already infinite as a double, because 1e308 * 10 overflows in
             // the expression itself.
             scene.SetSRT(AddAreaLight(scene, "Odd", 1).light, {1, 1, 1}, {0, 0, 0}, {1e308, 1e308, 1e308 * 10});
         }},
        {"sphere whose radius is not finite",
         [](SceneBuilder& scene) { scene.SetParameter(AddAreaLight(scene, "Odd", 3).light, "LightAreaXformSX", 1e39); }},
        {"cylinder whose radius is not finite",
         [](SceneBuilder& scene) { scene.SetParameter(AddAreaLight(scene, "Odd", 4).light, "LightAreaXformSX", 1e39); }},
    };
    for (const NotFiniteCase& c : cases) {
        SceneBuilder scene;
        c.build(scene);
        // Added after the odd light, so its point emitter shows that the export carries on past
        // the one left out.
        AddLight(scene, scene.Root(), "Key", 0);
        scene.Activate();
        XSI::host::ClearLog();
        const std::string lights = ExportLights();
        EXPECT_EQ(Elements(lights), std::vector<std::string>{"emitter point"}) << c.label;
        // The element list alone would not reveal a stray number, so the whole text is searched
        // for both spellings.
        EXPECT_EQ(lights.find("inf"), std::string::npos) << c.label;
        EXPECT_EQ(lights.find("nan"), std::string::npos) << c.label;
        EXPECT_EQ(Messages(XSI::siErrorMsg),
                  std::vector<std::string>{
                      "Light Odd is left out: a value of its transformation, geometry or parameters is not finite"})
            << c.label;
    }
}

// A colour that is not finite is not written, so it leaves nothing out, also in debug mode.
TEST_F(LightValuesTest, AColourThatIsNotFiniteLeavesNothingOut) {
    SceneBuilder scene;
    TestLight key = AddLight(scene, scene.Root(), "Key", 0);
    scene.SetColorParameter(key.shader, "color", std::numeric_limits<float>::infinity(), 1, 1);
    scene.Activate();
    Settings().loglevel = true;
    EXPECT_EQ(Elements(ExportLights()), std::vector<std::string>{"emitter point"});
    // Shows that the infinite colour did reach the export, so the absence of errors is not owed to
    // a colour lost on the way.
    EXPECT_TRUE(Logged("Color values: inf 1 1", XSI::siInfoMsg));
    EXPECT_TRUE(Messages(XSI::siErrorMsg).empty());
}

}  // namespace
}  // namespace ostrake::testing
