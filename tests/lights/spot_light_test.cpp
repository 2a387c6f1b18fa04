/*
 * Checks the cone and the aim of exported spot lights. Both tests run a table of cases, each with
 * a fresh scene, a cleared log and one export, and compare single lines of the text. They also
 * compare the complete list of warnings, so a case without an expected warning fails if one
 * appears. The aim cases share two helpers that place the spot at (1, 2, 3) and its interest at
 * (4, 0, -2), which lets the target line tell which of the two rules was used.
 */
#include <gtest/gtest.h>

#include <functional>

#include "light_scene.h"
#include "lights/light_export.h"
#include "support/section_writer_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

class SpotLightTest : public SectionWriterTest {};

// The expected angles are kept as text because the way a number is printed is part of what is
// checked.
struct ConeCase {
    double cone, spread;
    const char* cutoffAngle;
    const char* beamWidth;
    const char* warning;  // nullptr: none
};

TEST_F(SpotLightTest, BeamWidthIsTheConeMinusTheSpreadKeptWithinZeroAndTheCone) {
    // The width is cone minus spread: 40 and 5 give 35. A result outside the range is pulled to
    // the nearer end with a warning that quotes the raw value, so 40 and 50 give -10 and then 0,
    // while 40 and -5 give 45 and then 40. Equal values give exactly 0, which is within the range
    // and brings no warning.
    const ConeCase cases[] = {
        {40, 5, "40", "35", nullptr},
        // Taken from single-precision values and kept in single precision.
        {40, 0.1, "40", "39.9", nullptr},
        {22.5, 22.5, "22.5", "0", nullptr},
        {40, 50, "40", "0", "Light Spot: beamWidth -10 kept within 0 and cutoffAngle 40"},
        {40, -5, "40", "40", "Light Spot: beamWidth 45 kept within 0 and cutoffAngle 40"},
    };
    for (const ConeCase& c : cases) {
        SceneBuilder scene;
        TestLight spot = AddLight(scene, scene.Root(), "Spot", 2);
        scene.SetParameter(spot.light, "LightCone", c.cone);
        scene.SetParameter(spot.shader, "spread", c.spread);
        scene.Activate();
        XSI::host::ClearLog();
        const std::string lights = ExportLights();
        const std::string label = "cone " + std::to_string(c.cone) + " spread " + std::to_string(c.spread);
        EXPECT_EQ(LineWith(lights, "cutoffAngle"), std::string("\t<float name=\"cutoffAngle\" value=\"") + c.cutoffAngle + "\"/>")
            << label;
        EXPECT_EQ(LineWith(lights, "beamWidth"), std::string("\t<float name=\"beamWidth\" value=\"") + c.beamWidth + "\"/>")
            << label;
        if (c.warning) {
            EXPECT_EQ(Messages(4), std::vector<std::string>{c.warning}) << label;
        } else {
            EXPECT_TRUE(Messages(4).empty()) << label;
        }
    }
}

// The builders are std::function objects because they capture the two placing helpers of the test.
struct AimCase {
    const char* label;
    // Builds the scene and returns the spot light.
    std::function<ObjectId(SceneBuilder&)> build;
    const char* target;
    const char* warning = nullptr;
};

// The interest is the second child of the spot's parent. The spot falls back to its own axis when
// the parent is the scene root, when there is no second child, when that child is the spot itself,
// or when the interest lies at the spot's position.
TEST_F(SpotLightTest, AimsAtItsInterestOrAlongItsOwnMinusZAxis) {
    const auto spotAt = [](SceneBuilder& scene, ObjectId parent) {
        ObjectId spot = AddLight(scene, parent, "Spot", 2).light;
        // Without a rotation the -Z axis leads from (1, 2, 3) to (1, 2, 2), the target of each
        // fallback case that leaves the light unturned.
        scene.SetSRT(spot, {1, 1, 1}, {0, 0, 0}, {1, 2, 3});
        return spot;
    };
    const auto interestAt = [](SceneBuilder& scene, ObjectId parent) {
        ObjectId interest = scene.AddObject(parent, "Interest", "null");
        scene.SetSRT(interest, {1, 1, 1}, {0, 0, 0}, {4, 0, -2});
        return interest;
    };
    const AimCase cases[] = {
        {"rig: the parent's second child",
         [&](SceneBuilder& scene) {
             ObjectId rig = scene.AddObject(scene.Root(), "Spot_Root", "null");
             ObjectId spot = spotAt(scene, rig);
             interestAt(scene, rig);
             return spot;
         },
         "4, 0, -2"},
        {"rig turned: the interest still decides",
         [&](SceneBuilder& scene) {
             ObjectId rig = scene.AddObject(scene.Root(), "Spot_Root", "null");
             ObjectId spot = spotAt(scene, rig);
             // Sets the whole transformation again, so the position has to be repeated. By its own
             // axis the turned light would aim at (1, 3, 3), which tells the two rules apart.
             scene.SetSRT(spot, {1, 1, 1}, {90, 0, 0}, {1, 2, 3});
             interestAt(scene, rig);
             return spot;
         },
         "4, 0, -2"},
        {"under the scene root: never the root's second child",
         [&](SceneBuilder& scene) {
             ObjectId spot = spotAt(scene, scene.Root());
             interestAt(scene, scene.Root());
             return spot;
         },
         "1, 2, 2"},
        {"alone below its parent",
         [&](SceneBuilder& scene) { return spotAt(scene, scene.AddObject(scene.Root(), "Spot_Root", "null")); },
         "1, 2, 2"},
        {"itself the second child",
         [&](SceneBuilder& scene) {
             ObjectId rig = scene.AddObject(scene.Root(), "Spot_Root", "null");
             // Added before the spot, which makes the spot the second child. It must not take
             // itself for its interest.
             interestAt(scene, rig);
             return spotAt(scene, rig);
         },
         "1, 2, 2"},
        {"turned a quarter about y",
         [&](SceneBuilder& scene) {
             ObjectId spot = spotAt(scene, scene.Root());
             // A quarter turn about y carries -Z to -X, so the target is one unit lower in x: (0,
             // 2, 3).
             scene.SetSRT(spot, {1, 1, 1}, {0, 90, 0}, {1, 2, 3});
             return spot;
         },
         "0, 2, 3"},
        {"interest on the light: no direction to aim in",
         [&](SceneBuilder& scene) {
             ObjectId rig = scene.AddObject(scene.Root(), "Spot_Root", "null");
             ObjectId spot = spotAt(scene, rig);
             ObjectId interest = interestAt(scene, rig);
             // Moves the interest onto the spot. The difference of the two positions is then zero
             // and gives no direction, so the axis is used instead.
             scene.SetSRT(interest, {1, 1, 1}, {0, 0, 0}, {1, 2, 3});
             return spot;
         },
         "1, 2, 2", "Light Spot: its interest sits on the light; it aims along its local -Z axis"},
        {"scaled: one unit along the axis",
         [&](SceneBuilder& scene) {
             ObjectId spot = spotAt(scene, scene.Root());
             // The rotation carries -Z to +Y. The scale of 4 along z must not stretch the step:
             // the target is (1, 3, 3), not (1, 6, 3).
             scene.SetSRT(spot, {2, 3, 4}, {90, 0, 0}, {1, 2, 3});
             return spot;
         },
         "1, 3, 3"},
    };
    for (const AimCase& c : cases) {
        SceneBuilder scene;
        c.build(scene);
        scene.Activate();
        XSI::host::ClearLog();
        const std::string lights = ExportLights();
        // The same in each case, since turning, scaling and aiming must leave the light's position
        // alone.
        EXPECT_EQ(LineWith(lights, "origin="), "\t\t<lookat origin=\"1, 2, 3\"") << c.label;
        EXPECT_EQ(LineWith(lights, "target="), std::string("\t\t  target=\"") + c.target + "\"/>") << c.label;
        // The fallbacks that come from the hierarchy are silent; only an interest that sits on the
        // light is reported.
        EXPECT_EQ(Messages(4), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{}) << c.label;
    }
}

}  // namespace
}  // namespace ostrake::testing
