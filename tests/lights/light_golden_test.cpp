/*
 * Compares the light section written for each kind of light with a stored golden file. The table
 * pairs a golden folder with a function that fills an empty scene; the single test runs through
 * it, activating each scene before ExportLights reads it. A new kind of light needs a table entry
 * and its lights.xml.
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

class LightGoldenTest : public SectionWriterTest {};

struct GoldenCase {
    const char* golden;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*build)(SceneBuilder& scene);
};

// One light per case, each golden file the whole light section.
const GoldenCase kCases[] = {
    {"light-environment",
     [](SceneBuilder& scene) {
         // A spot type: the environment light shader decides whatever the type.
         TestLight env = AddLight(scene, scene.Root(), "Env", 2, kEnvironmentLight);
         scene.SetParameter(env.shader, "env_file", XSI::CString("sky.hdr"));
         scene.SetParameter(env.shader, "intensity", 1.5);
     }},
    {"light-spot",
     [](SceneBuilder& scene) {
         ObjectId rig = scene.AddObject(scene.Root(), "Spot_Root", "null");
         TestLight spot = AddLight(scene, rig, "Spot", 2);
         ObjectId interest = scene.AddObject(rig, "Spot_Interest", "null");
         scene.SetSRT(spot.light, {1, 1, 1}, {0, 0, 0}, {-5, 7, 3});
         // Spot and interest are siblings under one null, and the interest lies at (2.5, -6, -3)
         // from the spot.
         scene.SetSRT(interest, {1, 1, 1}, {0, 0, 0}, {-2.5, 1, 0});
         scene.SetParameter(spot.shader, "spread", 5.0);
     }},
    {"light-sky", [](SceneBuilder& scene) { AddLight(scene, scene.Root(), "Sky", 1); }},
    {"light-point",
     [](SceneBuilder& scene) {
         TestLight point = AddLight(scene, scene.Root(), "Key", 0);
         scene.SetSRT(point.light, {1, 1, 1}, {0, 0, 0}, {1, 2.5, -3});
     }},
    {"light-rectangle",
     [](SceneBuilder& scene) {
         TestLight panel = AddAreaLight(scene, "Panel", 1);
         // Three different scales and a quarter turn about X, so that swapped axes would change
         // the output.
         scene.SetSRT(panel.light, {3, 1, 2}, {90, 0, 0}, {0, 6, -4});
         scene.SetParameter(panel.shader, "intensity", 2.0);
     }},
    {"light-disk",
     [](SceneBuilder& scene) {
         TestLight disk = AddAreaLight(scene, "Disk", 2);
         scene.SetSRT(disk.light, {1, 1, 1}, {0, 0, 0}, {0, 5, 0});
         scene.SetParameter(disk.shader, "intensity", 0.5);
     }},
    {"light-sphere",
     [](SceneBuilder& scene) {
         TestLight bulb = AddAreaLight(scene, "Bulb", 3);
         scene.SetSRT(bulb.light, {1, 1, 1}, {0, 0, 0}, {1, 2, 3});
         // The area's size is a parameter of the light itself, while the intensity in the other
         // cases belongs to its shader.
         scene.SetParameter(bulb.light, "LightAreaXformSX", 0.5);
     }},
    {"light-cylinder",
     [](SceneBuilder& scene) {
         TestLight tube = AddAreaLight(scene, "Tube", 4);
         scene.SetSRT(tube.light, {1, 1, 2}, {90, 0, 0}, {1, 2, 3});
         scene.SetParameter(tube.light, "LightAreaXformSX", 0.25);
         scene.SetParameter(tube.shader, "intensity", 2.0);
     }},
};

TEST_F(LightGoldenTest, EachEmitterAndShape) {
    // Puts the environment case's image beside the scene file, where its relative name is looked
    // up. Without it the export would warn and the check for no warnings would fail.
    WriteFile(temp_.Path() / "sky.hdr", "");
    State().sceneFilePath = temp_ / "scene.xml";
    for (const GoldenCase& c : kCases) {
        SceneBuilder scene;
        c.build(scene);
        scene.Activate();
        // Cleared for each case, so that a warning is blamed on the light that caused it.
        XSI::host::ClearLog();
        EXPECT_TRUE(MatchesGolden(ExportLights(), std::string(c.golden) + "/lights.xml")) << c.golden;
        EXPECT_TRUE(Messages(4).empty()) << c.golden;
    }
}

}  // namespace
}  // namespace ostrake::testing
