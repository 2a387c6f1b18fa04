// The camera of one's choice on the command line: export and render --camera, the page's list
// of the scene's cameras, the choice saved with the scene, and what is said without a choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The origin of the sensor's lookAt in a written scene file.
std::string SensorOrigin(const std::string& scene) {
    const std::string key = "<lookAt origin=\"";
    const size_t at = scene.find(key);
    if (at == std::string::npos) return "<no sensor>";
    const size_t begin = at + key.size();
    return scene.substr(begin, scene.find('"', begin) - begin);
}

constexpr const char* kSeveralCameras = "WARNING: 2 cameras: the last, Top, is written (--camera chooses another)\n";

class app_cli_camera : public ::testing::Test {
protected:
    OstrakeRun Run(const std::vector<std::string>& arguments) { return RunOstrake(arguments, {temp_.Path()}); }

    OstrakeRun Export(const std::string& scene, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"export", scene, "-o", temp_ / "out.xml"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }

    // The fixture with a saved settings property that chooses `camera`.
    std::string SceneChoosing(const std::string& camera) {
        std::string text = ReadFile(FixtureScene("two_cameras.scene.json"));
        const std::string end = "\n    ]\n  }\n}";
        const size_t at = text.rfind(end);
        text.replace(at, end.size(),
                     "\n    ],\n    \"properties\": [{\"name\": \"Ostrake\", \"params\": {\"bcamera\": \"" + camera +
                         "\"}}]\n  }\n}");
        WriteFile(temp_.Path() / "chosen.scene.json", text);
        return temp_ / "chosen.scene.json";
    }

    TempFolder temp_;
};

// Without a choice the last camera is written, and the default level says so; --camera picks
// either camera, the orthographic one as the renderer's orthographic sensor.
TEST_F(app_cli_camera, CameraPicksEitherOfTwoCameras) {
    const std::string scene = FixtureScene("two_cameras.scene.json");
    struct Case {
        std::vector<std::string> more;
        const char* origin;
        const char* sensor;
        bool warned;
    };
    const Case cases[] = {
        {{}, "0, 8, 0", "orthographic", true},
        {{"--camera", "Front"}, "0, 0, 10", "perspective", false},
        {{"--camera", "Top"}, "0, 8, 0", "orthographic", false},
        {{"--set", "bcamera=Front"}, "0, 0, 10", "perspective", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.more));
        const OstrakeRun run = Export(scene, c.more);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const std::string written = ReadFile(temp_.Path() / "out.xml");
        EXPECT_EQ(SensorOrigin(written), c.origin);
        EXPECT_TRUE(Has(written, std::string("<sensor type=\"") + c.sensor + "\"")) << written;
        EXPECT_EQ(Has(run.err, kSeveralCameras), c.warned) << run.err;
    }
    // render takes it too.
    const OstrakeRun render = Run({"render", scene, "-o", temp_ / "render.xml", "--camera", "Front"});
    EXPECT_EQ(SensorOrigin(ReadFile(temp_.Path() / "render.xml")), "0, 0, 10") << render.err;
}

// A name that is not one of the scene's cameras is a usage error that lists them; nothing is
// written.
TEST_F(app_cli_camera, UnknownCameraIsAUsageErrorListingTheScenesCameras) {
    for (const char* command : {"export", "render"}) {
        SCOPED_TRACE(command);
        const OstrakeRun run =
            Run({command, FixtureScene("two_cameras.scene.json"), "-o", temp_ / "out.xml", "--camera", "Side"});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Has(run.err, "ostrake: --camera Side: the scene has no camera of that name; its cameras: Front, Top\n"))
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "out.xml"));
    }
    const OstrakeRun none = Export(FixtureScene("no_camera.scene.json"), {"--camera", "Front"});
    EXPECT_EQ(none.exitStatus, 2);
    EXPECT_TRUE(Has(none.err, "ostrake: --camera Front: the scene has no camera\n")) << none.err;
    const OstrakeRun empty = Export(FixtureScene("two_cameras.scene.json"), {"--camera", ""});
    EXPECT_EQ(empty.exitStatus, 2);
    EXPECT_TRUE(Has(empty.err, "--camera needs a NAME")) << empty.err;
}

// The page lists the scene's cameras after "Last camera" and shows the one chosen.
TEST_F(app_cli_camera, ThePageListsTheScenesCameras) {
    const std::string scene = FixtureScene("two_cameras.scene.json");
    const OstrakeRun page = Run({"settings", scene});
    ASSERT_EQ(page.exitStatus, 0) << page.err;
    EXPECT_TRUE(Has(page.out, "| Camera [Last camera v]")) << page.out;
    const OstrakeRun chosen = Run({"settings", scene, "--set", "bcamera=Top"});
    EXPECT_TRUE(Has(chosen.out, "| Camera [Top v]")) << chosen.out;

    const OstrakeRun html = Run({"settings", scene, "--html", temp_ / "page.html"});
    ASSERT_EQ(html.exitStatus, 0) << html.err;
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "page.html"),
                    "<select><option value=\"\" selected=\"selected\">Last camera</option><option value=\"Front\">Front"
                    "</option><option value=\"Top\">Top</option></select>"));
}

// The choice is a setting saved with the scene: the export follows it, and a scene written
// back (convert) keeps it.
TEST_F(app_cli_camera, TheChoiceRoundTripsThroughASavedScene) {
    const std::string scene = SceneChoosing("Front");
    const OstrakeRun run = Export(scene);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(SensorOrigin(ReadFile(temp_.Path() / "out.xml")), "0, 0, 10");
    EXPECT_FALSE(Has(run.err, "WARNING")) << run.err;

    const OstrakeRun convert = Run({"convert", scene, "-o", temp_ / "again.scene.json"});
    ASSERT_EQ(convert.exitStatus, 0) << convert.err;
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "again.scene.json"), "\"bcamera\": \"Front\""));
    std::filesystem::remove(temp_.Path() / "out.xml");
    const OstrakeRun again = Export(temp_ / "again.scene.json");
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(SensorOrigin(ReadFile(temp_.Path() / "out.xml")), "0, 0, 10");
    // --camera changes it for one run.
    const OstrakeRun other = Export(scene, {"--camera", "Top"});
    EXPECT_EQ(SensorOrigin(ReadFile(temp_.Path() / "out.xml")), "0, 8, 0") << other.err;
}

}  // namespace
}  // namespace ostrake::testing
