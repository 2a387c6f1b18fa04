/*
 * Checks the camera section of the scene file: where a camera looks from and to, its up vector,
 * field of view, projection, film size and the messages logged on the way. Each test builds a
 * scene in memory, activates it and reads single attributes back out of the text the exporter
 * gives. One fixture rebuilds the inventory and calls the section writer directly; the other
 * presses the export buttons and reads the files written, which also covers the choice among
 * several cameras. Settings and parameters have to be in place before the export, and loops over
 * cases clear the log where they compare messages.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>

#include "export/driver/camera.h"
#include "export/driver/integrator.h"
#include "export/common/scene_inventory.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
#include "support/plugin_test.h"
#include "support/section_writer_test.h"
#include "support/test_meshes.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

// The value of an attribute on the first line of `text` that holds `lineStart`.
std::string AttributeOf(const std::string& text, const std::string& lineStart, const std::string& attribute) {
    // The attribute has to stand on the same line as `lineStart`; one found further down counts as
    // missing. When the text has no further newline, `end` is npos and the last line is searched
    // to its end. A miss returns a marker in angle brackets instead of an empty string, so a
    // failed comparison says which part was absent.
    const size_t line = text.find(lineStart);
    if (line == std::string::npos) return "<no line " + lineStart + ">";
    const size_t end = text.find('\n', line);
    const std::string key = attribute + "=\"";
    const size_t at = text.find(key, line);
    if (at == std::string::npos || at > end) return "<no attribute " + attribute + ">";
    const size_t begin = at + key.size();
    return text.substr(begin, text.find('"', begin) - begin);
}

// The lookAt element is written over three lines: the origin beside the tag, then target and up on
// lines of their own. That is why the target and the up are looked up by their own attribute names
// and not by "<lookAt".
std::string Origin(const std::string& text) { return AttributeOf(text, "<lookAt", "origin"); }
std::string Target(const std::string& text) { return AttributeOf(text, "target=", "target"); }
std::string Fov(const std::string& text) { return AttributeOf(text, "<float name=\"fov\"", "value"); }
std::string Up(const std::string& text) { return AttributeOf(text, "up=", "up"); }

// Reads "x, y, z": the stream skips the blanks and `comma` swallows the separators. Text that does
// not start with a number, such as a marker from AttributeOf, gives 0, 0, 0 and no error, so a
// test relying on this alone could take a missing line for the origin.
std::array<double, 3> Coordinates(const std::string& point) {
    std::array<double, 3> values{};
    std::istringstream in(point);
    char comma = 0;
    in >> values[0] >> comma >> values[1] >> comma >> values[2];
    return values;
}

// The cosine of the angle between the up vector and the view line (target minus origin).
double UpAlongView(const std::string& section) {
    // The absolute value makes an up that points against the view count the same as one that
    // points with it: 0 is square to the view, 1 is parallel. If the section is empty all three
    // points read as zero and the result is 0/0, a NaN, which fails any EXPECT_LT.
    const std::array<double, 3> origin = Coordinates(Origin(section)), target = Coordinates(Target(section)),
                                up = Coordinates(Up(section));
    // `view` and `upLength` gather squared lengths, so one square root of their product normalizes
    // both vectors; neither needs to be of unit length.
    double dot = 0, view = 0, upLength = 0;
    for (int i = 0; i < 3; ++i) {
        dot += (target[i] - origin[i]) * up[i];
        view += (target[i] - origin[i]) * (target[i] - origin[i]);
        upLength += up[i] * up[i];
    }
    return std::abs(dot) / std::sqrt(view * upLength);
}

// The search resumes one character after each hit, so overlapping matches are counted too.
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// A camera rig "Camera_Root" below the root, its camera turned by `rotation` at `cameraAt`
// and its interest at `interestAt`. Returns the camera.
ObjectId AddRig(SceneBuilder& scene, const XSI::host::Vec3& cameraAt, const XSI::host::Vec3& interestAt,
                const XSI::host::Vec3& rotation = {0, 0, 0}) {
    // The rig itself gets no transformation here, and the camera and the interest are placed
    // relative to it. The camera is returned because projection, field of view and aspect are
    // parameters of the camera, while the exporter's warnings name the rig, "Camera_Root".
    ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
    ObjectId camera = scene.AddObject(rig, "Camera", "camera");
    ObjectId interest = scene.AddObject(rig, "Camera_Interest", "CameraInterest");
    scene.SetSRT(camera, {1, 1, 1}, rotation, cameraAt);
    scene.SetSRT(interest, {1, 1, 1}, {0, 0, 0}, interestAt);
    return camera;
}

class CameraTest : public SectionWriterTest {
protected:
    // The sensor text of the first camera item of the active scene's inventory.
    std::string FirstCameraSection() {
        // The inventory is rebuilt on each call, since many tests activate a new scene for each
        // case and would otherwise export a camera of the previous one. The count is checked with
        // EXPECT because the ASSERT macros return without a value and cannot be used in a function
        // that returns a string.
        BuildSceneInventory();
        EXPECT_GT(Inventory().cameras.GetCount(), 0);
        return ExportCamera(XSI::X3DObject(Inventory().cameras[0]));
    }
};

// Compares the two whole sections with stored files, so any change of order, spacing or default
// value shows up here. The last check holds that the default settings and the minimal scene lie
// within every range the writer would warn about.
TEST_F(CameraTest, DefaultSettingsSensorAndIntegratorMatchGolden) {
    BuildMinimalScene();
    EXPECT_TRUE(MatchesGolden(FirstCameraSection(), "sensor-default/sensor.xml"));
    EXPECT_TRUE(MatchesGolden(ExportIntegrator(), "sensor-default/integrator.xml"));
    EXPECT_TRUE(Messages(XSI::siWarningMsg).empty());
}

// With fovtype 0 or 2 the angle is already vertical and is written as it is. With fovtype 1 it is
// horizontal and is converted by the aspect: 2 * atan(tan(fov / 2) / aspect).
struct FovCase {
    int fovtype;
    double fov, aspect;
    double expected;
    const char* exactText;  // the host's text form where it is exact
};

TEST_F(CameraTest, FieldOfViewIsVerticalWrittenWithItsAxis) {
    // For 90 degrees at aspect 2, tan(45) / 2 is 0.5, and twice its arctangent is 53.1301. For
    // 53.638 at 4/3, tan(26.819) is about 0.5056, divided by 4/3 about 0.3792, which gives about
    // 41.53. The converted rows have no exact text, as their expected values are rounded to four
    // decimals.
    const FovCase cases[] = {
        {0, 53.638, 4.0 / 3.0, 53.638, "53.638"},
        {2, 40, 2, 40, "40"},
        {1, 90, 2, 53.1301, nullptr},
        {1, 53.638, 4.0 / 3.0, 41.5299, nullptr},
    };
    for (const FovCase& c : cases) {
        SceneBuilder scene;
        ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
        ObjectId camera = scene.AddObject(rig, "Camera", "camera");
        scene.AddObject(rig, "Camera_Interest", "CameraInterest");
        scene.SetParameter(camera, "fovtype", c.fovtype);
        scene.SetParameter(camera, "fov", c.fov);
        scene.SetParameter(camera, "aspect", c.aspect);
        scene.Activate();
        const std::string section = FirstCameraSection();
        const std::string label = "fovtype " + std::to_string(c.fovtype) + " fov " + std::to_string(c.fov);
        if (c.exactText) {
            EXPECT_EQ(Fov(section), c.exactText) << label;
        }
        EXPECT_NEAR(std::strtod(Fov(section).c_str(), nullptr), c.expected, 1e-3) << label;
        // Looks for the three elements as one run of text, so the axis must directly follow the
        // angle and nothing may come between them and nearClip. The angle is given by fov alone,
        // hence the check that no focalLength appears.
        EXPECT_NE(section.find("\t<float name=\"fov\" value=\"" + Fov(section) +
                               "\"/>\n\t<string name=\"fovAxis\" value=\"y\"/>\n\t<float name=\"nearClip\""),
                  std::string::npos)
            << section;
        EXPECT_EQ(section.find("focalLength"), std::string::npos);
    }
}

// The parent only turns and stays at the origin, so a case can tell the camera's local axis from
// the axis it has in the world.
struct TargetCase {
    const char* label;
    XSI::host::Vec3 parentRotation, scaling, rotation, translation;
    const char* origin;
    const char* target;
};

// Without an interest the camera looks one unit ahead along its own local -Z axis, whatever
// its scale.
TEST_F(CameraTest, CameraWithoutInterestLooksAlongItsLocalMinusZ) {
    // A quarter turn about y carries -Z to -X, so the target of 1, 2, 3 is 0, 2, 3. The scale of 5
    // along z still gives one unit of distance, because the direction is normalized. The parent
    // turned by 90 about x moves 0, 0, 4 to 0, -4, 0 and -Z to +Y, hence 0, -3, 0. A z scale of 0
    // leaves no axis to normalize; the world's -Z is then taken, and the camera's own turn plays
    // no part.
    const TargetCase cases[] = {
        {"unturned", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 2, 3}, "1, 2, 3", "1, 2, 2"},
        {"quarter turn about y", {0, 0, 0}, {1, 1, 1}, {0, 90, 0}, {1, 2, 3}, "1, 2, 3", "0, 2, 3"},
        {"scaled", {0, 0, 0}, {3, 3, 5}, {0, 0, 0}, {0, 0, 0}, "0, 0, 0", "0, 0, -1"},
        {"under a turned parent", {90, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 4}, "0, -4, 0", "0, -3, 0"},
        {"flattened along z", {0, 0, 0}, {1, 1, 0}, {0, 90, 0}, {0, 0, 0}, "0, 0, 0", "0, 0, -1"},
    };
    for (const TargetCase& c : cases) {
        SceneBuilder scene;
        ObjectId parent = scene.AddObject(scene.Root(), "parent", "null");
        scene.SetSRT(parent, {1, 1, 1}, c.parentRotation, {0, 0, 0});
        ObjectId camera = scene.AddObject(parent, "free", "camera");
        scene.SetSRT(camera, c.scaling, c.rotation, c.translation);
        scene.Activate();
        const std::string section = FirstCameraSection();
        // Origin and target are compared as text, so a quarter turn must come out clean: a
        // remainder such as 2.4e-16 in place of 0 would fail.
        EXPECT_EQ(Origin(section), c.origin) << c.label;
        EXPECT_EQ(Target(section), c.target) << c.label;
    }
}

// A rig looks at its interest, or along its camera's -Z without one; a rig without a camera
// writes nothing.
TEST_F(CameraTest, RigTargetIsItsInterestAndRigWithoutCameraIsSkipped) {
    SceneBuilder scene;
    ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
    ObjectId camera = scene.AddObject(rig, "Camera", "camera");
    ObjectId interest = scene.AddObject(rig, "Camera_Interest", "CameraInterest");
    // The rig's offset of 5 along z moves both of its children: the camera at 0, 2, 10 ends at 0,
    // 2, 15 and the interest at 1, 0, 0 ends at 1, 0, 5. Reading the local values without the
    // parent's would miss both.
    scene.SetSRT(rig, {1, 1, 1}, {0, 0, 0}, {0, 0, 5});
    scene.SetSRT(camera, {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
    scene.SetSRT(interest, {1, 1, 1}, {0, 0, 0}, {1, 0, 0});
    ObjectId empty = scene.AddObject(scene.Root(), "Empty_Rig", "CameraRoot");
    scene.AddObject(empty, "Empty_Rig_Interest", "CameraInterest");
    ObjectId lone = scene.AddObject(scene.Root(), "Lone_Rig", "CameraRoot");
    ObjectId loneCamera = scene.AddObject(lone, "Lone_Camera", "camera");
    scene.SetSRT(loneCamera, {1, 1, 1}, {0, 0, 0}, {3, 0, 0});
    scene.Activate();
    BuildSceneInventory();
    // The rig without a camera is still counted in the inventory; it is ExportCamera that skips
    // it. The items keep the order in which the rigs were added, which the indices 0, 1 and 2
    // below depend on, so a wrong count ends the test here.
    ASSERT_EQ(Inventory().cameras.GetCount(), 3);
    const std::string section = ExportCamera(XSI::X3DObject(Inventory().cameras[0]));
    EXPECT_EQ(Origin(section), "0, 2, 15");
    EXPECT_EQ(Target(section), "1, 0, 5");
    const std::string loneSection = ExportCamera(XSI::X3DObject(Inventory().cameras[2]));
    EXPECT_EQ(Origin(loneSection), "3, 0, 0");
    EXPECT_EQ(Target(loneSection), "3, 0, -1");
    // Clears what the two earlier exports may have logged, because the next check compares the
    // whole log with a single message.
    XSI::host::ClearLog();
    EXPECT_EQ(ExportCamera(XSI::X3DObject(Inventory().cameras[1])), "");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Camera rig [ Empty_Rig ] has no camera; it is skipped"});
    EXPECT_TRUE(Logged("Camera rig [ Empty_Rig ] has no camera; it is skipped", XSI::siWarningMsg));
}

// `interest` is read only when `rig` is true; the free cameras leave it empty.
struct UpCase {
    const char* label;
    bool rig;  // a rig with an interest, else a free camera
    XSI::host::Vec3 rotation, translation, interest;
    std::array<double, 3> up;
};

// The up is the camera's own local +Y; where that lies along the view (a plan view), its local
// -Z. An unturned camera keeps "0, 1, 0" exactly.
TEST_F(CameraTest, UpIsTheCamerasOwnAndNeverAlongTheView) {
    const double half = std::sqrt(0.5);
    // An unturned rig straight above its interest looks along -Y, parallel to its own +Y, so its
    // local -Z, 0, 0, -1, steps in. The camera pitched by -90 about x gets the same numbers
    // without that fallback: its own +Y has turned to 0, 0, -1 and is square to the view. A roll
    // of 45 about z turns 0, 1, 0 into -0.7071, 0.7071, 0.
    const UpCase cases[] = {
        {"unturned, looking along -Z", false, {0, 0, 0}, {0, 2, 10}, {}, {0, 1, 0}},
        {"plan view: rig straight above its interest", true, {0, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0, 0, -1}},
        {"rig straight below its interest", true, {0, 0, 0}, {0, -3, 0}, {0, 2, 0}, {0, 0, -1}},
        {"plan view within a degree", true, {0, 0, 0}, {0.1, 10, 0}, {0, 0, 0}, {0, 0, -1}},
        {"camera pitched down", false, {-90, 0, 0}, {0, 10, 0}, {}, {0, 0, -1}},
        {"rolled 45 degrees", false, {0, 0, 45}, {0, 0, 5}, {}, {-half, half, 0}},
        {"rolled rig", true, {0, 0, 45}, {0, 1, 5}, {0, 1, 0}, {-half, half, 0}},
    };
    for (const UpCase& c : cases) {
        SceneBuilder scene;
        if (c.rig) {
            AddRig(scene, c.translation, c.interest, c.rotation);
        } else {
            scene.SetSRT(scene.AddObject(scene.Root(), "Camera", "camera"), {1, 1, 1}, c.rotation, c.translation);
        }
        scene.Activate();
        XSI::host::ClearLog();
        const std::string section = FirstCameraSection();
        const std::array<double, 3> up = Coordinates(Up(section));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(up[i], c.up[i], 1e-12) << c.label << ": " << Up(section);
        // The up must stay more than one degree away from the view line. In the case at 0.1, 10, 0
        // the view is about 0.57 degrees off the vertical: keeping 0, 1, 0 would give a cosine of
        // about 0.99995, above the limit of about 0.99985, so the fallback has to start before the
        // two are exactly parallel.
        EXPECT_LT(UpAlongView(section), std::cos(std::numbers::pi / 180)) << c.label;
        EXPECT_TRUE(Messages(XSI::siWarningMsg).empty()) << c.label;
    }
}

// Compares the text itself, where the test above allows 1e-12: an unturned camera may not pick up
// rounding on its way through the up calculation.
TEST_F(CameraTest, UnturnedCameraWritesTheUpExactly) {
    BuildMinimalScene();
    EXPECT_EQ(Up(FirstCameraSection()), "0, 1, 0");
}

// An interest on the camera itself gives no direction: the camera looks along its local -Z.
TEST_F(CameraTest, InterestOnTheCameraLooksAlongItsLocalMinusZWithAWarning) {
    SceneBuilder scene;
    // The turn of 90 about y tells the camera's own axis from the world's: the target is 0, 2, 3,
    // whereas the world's -Z would give 1, 2, 2. The tolerance below allows for the rounding of
    // the turn.
    AddRig(scene, {1, 2, 3}, {1, 2, 3}, {0, 90, 0});
    scene.Activate();
    const std::string section = FirstCameraSection();
    EXPECT_EQ(Origin(section), "1, 2, 3");
    const std::array<double, 3> target = Coordinates(Target(section));
    EXPECT_NEAR(target[0], 0, 1e-12);
    EXPECT_NEAR(target[1], 2, 1e-12);
    EXPECT_NEAR(target[2], 3, 1e-12);
    EXPECT_EQ(Messages(XSI::siWarningMsg),
              std::vector<std::string>{"Camera Camera_Root: its interest sits on the camera; it looks along its local -Z axis"});
}

struct ClampCase {
    int fovtype;
    double fov, aspect;
    const char* written;
    const char* warning;  // nullptr: none
};

// The renderer needs a field of view strictly between 0 and 180 degrees and, to convert a
// horizontal one, a positive aspect.
TEST_F(CameraTest, FieldOfViewAndAspectOutsideTheirRangesAreClamped) {
    const double inf = std::numeric_limits<double>::infinity();
    // Values from 180 up become 179 and values from 0 down become 1, but 179.5 is valid and stays,
    // so this is not a plain clamp to 1 and 179. The 1e308 reaches the check as infinity, as its
    // message shows. An aspect that cannot be used becomes 1, which makes the vertical angle equal
    // to the horizontal one, 60. In the last row the input is valid and only the converted angle
    // reaches 180, so the range has to be checked after the conversion.
    const ClampCase cases[] = {
        {0, 1e308, 1, "179", "Camera Camera_Root: field of view inf is not between 0 and 180 degrees; 179 is taken"},
        {0, 180, 1, "179", "Camera Camera_Root: field of view 180 is not between 0 and 180 degrees; 179 is taken"},
        {0, 0, 1, "1", "Camera Camera_Root: field of view 0 is not between 0 and 180 degrees; 1 is taken"},
        {0, -30, 1, "1", "Camera Camera_Root: field of view -30 is not between 0 and 180 degrees; 1 is taken"},
        {0, 179.5, 1, "179.5", nullptr},
        {1, 60, 0, "60", "Camera Camera_Root: aspect 0 is not positive; 1 is taken"},
        {1, 60, -2, "60", "Camera Camera_Root: aspect -2 is not positive; 1 is taken"},
        {1, 60, inf, "60", "Camera Camera_Root: aspect inf is not positive; 1 is taken"},
        {0, 60, 0, "60", nullptr},  // the aspect plays no part
        // A vertical angle that rounds to 180.
        {1, 179.9, 1e-30, "179", "Camera Camera_Root: field of view 180 is not between 0 and 180 degrees; 179 is taken"},
    };
    for (const ClampCase& c : cases) {
        SceneBuilder scene;
        ObjectId camera = AddRig(scene, {0, 0, 5}, {0, 0, 0});
        scene.SetParameter(camera, "fovtype", c.fovtype);
        scene.SetParameter(camera, "fov", c.fov);
        scene.SetParameter(camera, "aspect", c.aspect);
        scene.Activate();
        XSI::host::ClearLog();
        const std::string section = FirstCameraSection();
        const std::string label = "fovtype " + std::to_string(c.fovtype) + " fov " + std::to_string(c.fov) +
                                  " aspect " + std::to_string(c.aspect);
        EXPECT_EQ(Fov(section), c.written) << label;
        // Compares the full list of warnings, so a second warning fails a case just as a missing
        // one does.
        EXPECT_EQ(Messages(XSI::siWarningMsg), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << label;
    }
}

// A camera whose transformation gives a number that is not finite is left out with an error.
TEST_F(CameraTest, CameraWithANumberThatIsNotFiniteIsLeftOut) {
    SceneBuilder scene;
    ObjectId far = scene.AddObject(scene.Root(), "Far", "null");
    // Each number set here is finite by itself. Only the product overflows: the camera's offset of
    // 10 under a scale of 1e308 would be 1e309, beyond the largest double of about 1.8e308. The
    // check must therefore look at the resulting world values and not at the parameters as
    // entered.
    scene.SetSRT(far, {1e308, 1e308, 1e308}, {0, 0, 0}, {0, 0, 0});
    ObjectId camera = scene.AddObject(far, "Lost", "camera");
    scene.SetSRT(camera, {1, 1, 1}, {0, 0, 0}, {0, 0, 10});
    scene.Activate();
    EXPECT_EQ(FirstCameraSection(), "");
    EXPECT_EQ(Messages(XSI::siErrorMsg),
              std::vector<std::string>{
                  "Camera Lost is left out: a value of its transformation, geometry or parameters is not finite"});
}

// The film follows the image settings only; an image without a pixel, which the renderer
// refuses, is written one pixel wide or high.
TEST_F(CameraTest, FilmSizeFollowsTheImageSettingsOnly) {
    struct SizeCase {
        int width, height;
        const char* lines;
        std::vector<std::string> warnings;
    };
    const SizeCase cases[] = {
        {1920, 1080, "\t\t<integer name=\"width\" value=\"1920\"/>\n\t\t<integer name=\"height\" value=\"1080\"/>\n", {}},
        {0, 0, "\t\t<integer name=\"width\" value=\"1\"/>\n\t\t<integer name=\"height\" value=\"1\"/>\n",
         {"Width 0 is below 1; 1 is written", "Height 0 is below 1; 1 is written"}},
    };
    // One scene serves both cases, since only the image settings change; they are read anew at
    // each export. A size of 0 by 0 warns once for the width and once for the height, in that
    // order.
    BuildMinimalScene();
    for (const SizeCase& c : cases) {
        Settings().Width = c.width;
        Settings().Height = c.height;
        XSI::host::ClearLog();
        const std::string section = FirstCameraSection();
        EXPECT_NE(section.find(c.lines), std::string::npos) << section;
        EXPECT_EQ(Messages(XSI::siWarningMsg), c.warnings) << c.width;
    }
}

struct OrthographicCase {
    double orthoheight;
    int width, height;
    double scale;
    const char* warning;  // nullptr: none
};

// An orthographic camera ("proj" 0) is the renderer's orthographic sensor: the view's height
// in scene units, times the film's aspect, over 2, as a uniform scale before the lookAt.
TEST_F(CameraTest, OrthographicCameraScalesTheViewToItsHeight) {
    // The scale is half of the view's width. A view 4 high on 640 x 480 is 5.333 wide, so 2.667; a
    // view 2 high on the upright 480 x 640 is 1.5 wide, so 0.75. A height of 0 or below counts as
    // 1, which on 200 x 100 gives 2 / 2 = 1.
    const OrthographicCase cases[] = {
        {4, 640, 480, 4.0 * 640 / 480 / 2, nullptr},
        {1, 100, 100, 0.5, nullptr},
        {2, 480, 640, 0.75, nullptr},
        {0, 640, 480, 640.0 / 480 / 2, "Camera Camera_Root: orthographic height 0 is not positive; 1 is taken"},
        {-3, 200, 100, 1, "Camera Camera_Root: orthographic height -3 is not positive; 1 is taken"},
    };
    for (const OrthographicCase& c : cases) {
        SceneBuilder scene;
        ObjectId camera = AddRig(scene, {0, 0, 5}, {0, 0, 0});
        scene.SetParameter(camera, "proj", 0);
        scene.SetParameter(camera, "orthoheight", c.orthoheight);
        scene.Activate();
        Settings().Width = c.width;
        Settings().Height = c.height;
        XSI::host::ClearLog();
        const std::string section = FirstCameraSection();
        const std::string label = "orthoheight " + std::to_string(c.orthoheight);
        const std::string scale = AttributeOf(section, "<scale", "x");
        // x and y are compared as text and must be identical, since a scale that differs between
        // them would distort the image.
        EXPECT_EQ(AttributeOf(section, "<scale", "y"), scale) << label;
        EXPECT_NEAR(std::strtod(scale.c_str(), nullptr), c.scale, 1e-12) << label;
        EXPECT_EQ(Messages(XSI::siWarningMsg), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << label;
    }
}

// Besides its type, its scale and the field of view it has not, the orthographic sensor is the
// perspective one: the same clipping, lookAt, film, filter and sampler.
TEST_F(CameraTest, OrthographicSensorIsThePerspectiveOneWithAScaleForAFieldOfView) {
    // The orthographic height is set for both projections, so that the two scenes differ in "proj"
    // alone and any other difference in the text comes from the writer.
    auto section = [this](int projection) {
        SceneBuilder scene;
        const ObjectId camera = AddRig(scene, {0, 0, 5}, {0, 0, 0});
        scene.SetParameter(camera, "proj", projection);
        scene.SetParameter(camera, "orthoheight", 4);
        scene.Activate();
        return FirstCameraSection();
    };
    const std::string perspective = section(1);
    const std::string orthographic = section(0);

    // Turns the perspective text into the expected orthographic one by three edits: drop the two
    // field of view lines, change the type, and put the scale before the lookAt. If a piece to
    // edit is not found, the string functions throw std::out_of_range, which fails the test. The
    // scale is 4 * 640 / 480 / 2, for a film of 640 x 480.
    std::string expected = perspective;
    const std::string fovLines = "\t<float name=\"fov\" value=\"" + Fov(perspective) +
                                 "\"/>\n\t<string name=\"fovAxis\" value=\"y\"/>\n";
    expected.erase(expected.find(fovLines), fovLines.size());
    const std::string type = "type=\"perspective\"";
    expected.replace(expected.find(type), type.size(), "type=\"orthographic\"");
    expected.insert(expected.find("\t  <lookAt"), "\t  <scale x=\"2.6666666666666665\" y=\"2.6666666666666665\"/>\n");
    EXPECT_EQ(orthographic, expected);
    // The expected text is derived from the exporter's own output, so a mistake common to both
    // sensors would pass the comparison above. This ties the opening lines to fixed text.
    EXPECT_NE(orthographic.find("\n<sensor type=\"orthographic\" id=\"Camera01\">\n\t<float name=\"nearClip\""),
              std::string::npos)
        << orthographic;
}

// "proj" is 1 for perspective and 0 for orthographic; any other value is written as perspective.
TEST_F(CameraTest, AnUnknownProjectionIsWrittenAsPerspectiveWithAWarning) {
    SceneBuilder scene;
    scene.SetParameter(AddRig(scene, {0, 0, 5}, {0, 0, 0}), "proj", 2);
    scene.Activate();
    const std::string section = FirstCameraSection();
    EXPECT_NE(section.find("<sensor type=\"perspective\""), std::string::npos) << section;
    EXPECT_EQ(Messages(XSI::siWarningMsg),
              std::vector<std::string>{
                  "Camera Camera_Root: projection 2 is neither perspective (1) nor orthographic (0); it is written as perspective"});
}

// Runs the whole export by pressing the page's buttons and checks the files in the test's
// temporary folder, where CameraTest looks at one section only.
class CameraExportTest : public PluginTest {
protected:
    // A mesh and two free cameras, each with a lens shader; the second may be orthographic.
    void BuildTwoCameras(int lastProjection) {
        // The cameras stand at x = 1 and x = 2, so the origin in the written file tells which of
        // them was taken. The debug log is switched on because the lens shader messages appear
        // only with it.
        SceneBuilder scene;
        scene.AddObject(scene.Root(), "quad", "polymsh");
        ObjectId first = scene.AddObject(scene.Root(), "first", "camera");
        scene.SetSRT(first, {1, 1, 1}, {0, 0, 0}, {1, 0, 0});
        scene.AddShader(first, "Depth", "Softimage.depth_of_field.1.0");
        ObjectId last = scene.AddObject(scene.Root(), "last", "camera");
        scene.SetSRT(last, {1, 1, 1}, {0, 0, 0}, {2, 0, 0});
        scene.AddShader(last, "Odd", "NoDotInThisProgID");
        scene.SetParameter(last, "proj", lastProjection);
        scene.Activate();
        AddSettingsProperty();
        Set("loglevel", true);
    }
};

TEST_F(CameraExportTest, OnlyTheLastCamerasSensorIsWrittenButBothAreEvaluated) {
    BuildTwoCameras(1);
    Press("export_vel");
    // Said as a warning, so that the quiet default shows it.
    EXPECT_EQ(CountLogged("2 cameras: the last, last, is written (--camera chooses another)", XSI::siWarningMsg), 1);
    // The file holds one sensor, yet both shader messages are expected: the first camera's shader
    // is reported although its sensor is not written. From "Softimage.depth_of_field.1.0" the part
    // between the first two dots is shown.
    const std::string written = ReadFile(temp_ / "scene.xml");
    EXPECT_EQ(Count(written, "<sensor "), 1);
    EXPECT_EQ(Origin(written), "2, 0, 0");
    // Lens shaders are reported by their identifier; a ProgID without "." has an empty one.
    EXPECT_TRUE(Logged(" Lens shader in use: depth_of_field", XSI::siInfoMsg));
    EXPECT_TRUE(Logged(" Lens shader in use: ", XSI::siInfoMsg));
}

// A scene whose last camera is orthographic is never written without a sensor.
TEST_F(CameraExportTest, OrthographicLastCameraIsWrittenAsTheOrthographicSensor) {
    BuildTwoCameras(0);
    Press("export_vel");
    const std::string written = ReadFile(temp_ / "scene.xml");
    EXPECT_EQ(Count(written, "<sensor "), 1) << written;
    EXPECT_EQ(Count(written, "<sensor type=\"orthographic\""), 1) << written;
    EXPECT_EQ(Origin(written), "2, 0, 0");
    // The warning about the choice is the only one allowed: an orthographic projection is a
    // supported case and brings no message of its own.
    EXPECT_EQ(Messages(XSI::siWarningMsg),
              std::vector<std::string>{"2 cameras: the last, last, is written (--camera chooses another)"});
}

// The case: an orthographic camera 5 units from a unit cube, 4 units of view high on a
// 640 x 480 film, sees 5.33 units across.
TEST_F(CameraExportTest, OrthographicCameraBeforeACubeWritesItsScaledView) {
    SceneBuilder scene;
    scene.SetMesh(scene.AddObject(scene.Root(), "cube", "polymsh"), CubeMesh());
    const ObjectId camera = AddRig(scene, {0, 0, 5}, {0, 0, 0});
    scene.SetParameter(camera, "proj", 0);
    scene.SetParameter(camera, "orthoheight", 4);
    scene.Activate();
    AddSettingsProperty();
    Press("export_vel");
    const std::string written = ReadFile(temp_ / "scene.xml");
    EXPECT_NE(written.find("\t<transform name=\"toWorld\">\n\t  <scale x=\"2.6666666666666665\" y=\"2.6666666666666665\"/>\n"
                           "\t  <lookAt origin=\"0, 0, 5\"\n\t  target=\"0, 0, 0\"\n\t  up=\"0, 1, 0\"/>\n\t</transform>\n"),
              std::string::npos)
        << written;
    EXPECT_TRUE(Messages(XSI::siWarningMsg).empty());
}

struct ChoiceCase {
    const char* bcamera;
    const char* origin;  // of the sensor written
    std::vector<std::string> warnings;
    const char* note;  // nullptr: none
};

// bcamera names the camera to write, by its camera's name; empty keeps the last; a name that
// no camera goes by writes the last with a warning.
TEST_F(CameraExportTest, TheChosenCameraIsWritten) {
    // Naming an existing camera turns the warning into an information message, even when the name
    // is that of the last camera, which would have been written anyway. An unknown name brings its
    // own warning in place of the usual one, not in addition to it.
    const ChoiceCase cases[] = {
        {"", "2, 0, 0", {"2 cameras: the last, last, is written (--camera chooses another)"}, nullptr},
        {"first", "1, 0, 0", {}, "2 cameras: first is written, as bcamera chooses"},
        {"last", "2, 0, 0", {}, "2 cameras: last is written, as bcamera chooses"},
        {"nowhere", "2, 0, 0",
         {"Camera \"nowhere\" (bcamera) is not among the cameras exported; the last, last, is written"}, nullptr},
    };
    BuildTwoCameras(1);
    // BuildTwoCameras switches the debug log on; it is switched off here to show that the note
    // about the chosen camera does not depend on it.
    Set("loglevel", false);
    for (const ChoiceCase& c : cases) {
        Set("bcamera", XSI::CString(c.bcamera));
        XSI::host::ClearLog();
        Press("export_vel");
        const std::string written = ReadFile(temp_ / "scene.xml");
        EXPECT_EQ(Count(written, "<sensor "), 1) << c.bcamera;
        EXPECT_EQ(Origin(written), c.origin) << c.bcamera;
        EXPECT_EQ(Messages(XSI::siWarningMsg), c.warnings) << c.bcamera;
        if (c.note) {
            EXPECT_EQ(CountLogged(c.note, XSI::siInfoMsg), 1) << c.bcamera;
        }
    }
}

// A rig is chosen by its camera's name, the name the page's list shows.
TEST_F(CameraExportTest, ARigIsChosenByItsCamerasName) {
    SceneBuilder scene;
    scene.SetMesh(scene.AddObject(scene.Root(), "quad", "polymsh"), QuadMesh());
    // The free camera added next is the last one, so ignoring bcamera would write the origin 3, 0,
    // 0. The rig is called "Camera_Root" and its camera "Camera"; only the latter is given as the
    // choice.
    AddRig(scene, {0, 0, 5}, {0, 0, 0});
    scene.SetSRT(scene.AddObject(scene.Root(), "free", "camera"), {1, 1, 1}, {0, 0, 0}, {3, 0, 0});
    scene.Activate();
    AddSettingsProperty();
    Set("bcamera", XSI::CString("Camera"));
    Press("export_vel");
    EXPECT_EQ(Origin(ReadFile(temp_ / "scene.xml")), "0, 0, 5");
    EXPECT_TRUE(Messages(XSI::siWarningMsg).empty());
}

// An animation says which camera it writes once, not at every frame.
TEST_F(CameraExportTest, AnAnimationSaysWhichCameraOnce) {
    SceneBuilder scene;
    scene.SetMesh(scene.AddObject(scene.Root(), "quad", "polymsh"), QuadMesh());
    scene.AddObject(scene.Root(), "first", "camera");
    scene.AddObject(scene.Root(), "last", "camera");
    scene.SetPlayControl(1, 3, 1);
    scene.Activate();
    AddSettingsProperty();
    Press("export_ani");
    // Makes sure that the third frame was really exported; otherwise a single message would prove
    // nothing about repetition.
    ASSERT_TRUE(std::filesystem::exists(temp_ / "scene_3.xml"));
    EXPECT_EQ(CountLogged("2 cameras: the last, last, is written (--camera chooses another)", XSI::siWarningMsg), 1);
}

TEST_F(CameraExportTest, OneCameraIsWrittenWithoutSayingWhich) {
    BuildMinimalScene();
    AddSettingsProperty();
    Press("export_vel");
    // Goes through messages of every severity, so the sentence may not turn up as mere information
    // either.
    for (const std::string& message : Messages()) EXPECT_EQ(message.find("cameras: the last"), std::string::npos) << message;
}

TEST_F(CameraExportTest, LensShadersAreReportedOnlyInDebugMode) {
    BuildTwoCameras(1);
    Set("loglevel", false);
    Press("export_vel");
    EXPECT_FALSE(Logged(" Lens shader in use: depth_of_field"));
}

// Each frame file of an animation export sees the camera and its interest where they are at
// that frame.
TEST_F(CameraExportTest, AnimatedCameraFollowsTheFramesOfAnAnimationExport) {
    SceneBuilder scene;
    scene.AddObject(scene.Root(), "quad", "polymsh");
    ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
    ObjectId camera = scene.AddObject(rig, "Camera", "camera");
    ObjectId interest = scene.AddObject(rig, "Camera_Interest", "CameraInterest");
    XSI::host::LocalTransform cameraMotion;
    // The keys at frames 1 and 3 put frame 2 halfway: the camera's x runs 0, 2, 4 and the
    // interest's y runs 0, 0.5, 1. The camera and its interest move separately, so a target left
    // over from an earlier frame would show even where the origin is right.
    cameraMotion.translation[0].keys = {{1, 0}, {3, 4}};
    cameraMotion.translation[1] = 2;
    cameraMotion.translation[2] = 10;
    scene.SetTransform(camera, cameraMotion);
    XSI::host::LocalTransform interestMotion;
    interestMotion.translation[1].keys = {{1, 0}, {3, 1}};
    scene.SetTransform(interest, interestMotion);
    scene.SetPlayControl(1, 4, 1);
    scene.Activate();
    AddSettingsProperty();
    Press("export_ani");
    const struct {
        const char* file;
        const char* origin;
        const char* target;
    } frames[] = {
        {"scene_1.xml", "0, 2, 10", "0, 0, 0"},
        {"scene_2.xml", "2, 2, 10", "0, 0.5, 0"},
        {"scene_3.xml", "4, 2, 10", "0, 1, 0"},
    };
    for (const auto& frame : frames) {
        const std::string written = ReadFile(temp_ / frame.file);
        EXPECT_EQ(Origin(written), frame.origin) << frame.file;
        EXPECT_EQ(Target(written), frame.target) << frame.file;
    }
}

}  // namespace
}  // namespace ostrake::testing
