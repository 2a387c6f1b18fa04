// `ostrake export` on small scenes: what it writes, what it prints, how it exits.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The scene files given and, beside each, the OBJ and MTL side files of the fixtures' one
// mesh "quad".
std::set<std::string> WithQuadSideFiles(const std::vector<std::string>& sceneFiles) {
    std::set<std::string> files;
    for (const std::string& scene : sceneFiles) {
        const std::string stem = scene.substr(0, scene.rfind('.'));
        files.insert({scene, stem + "_quad.obj", stem + "_quad.mtl"});
    }
    return files;
}

class app_cli_export : public ::testing::Test {
protected:
    // Exports a scene of tests/app/scenes to out.xml in the test's folder, which is also the
    // program's working folder.
    OstrakeRun Export(const std::string& scene, std::vector<std::string> more = {}, RunOptions options = {}) {
        std::vector<std::string> arguments = {"export", FixtureScene(scene), "-o", temp_ / "out.xml"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        options.workingFolder = temp_.Path();
        return RunOstrake(arguments, options);
    }

    TempFolder temp_;
};

// By default a successful export says only what it wrote, in one line; --verbose adds every
// message of the plug-in with its severity, --quiet says nothing.
TEST_F(app_cli_export, WritesTheSceneAndSaysWhatItWrote) {
    const std::string summary = R"(Wrote [^\n]*/out\.xml: 1 shape, 2 side files, [0-9.]+ (bytes|KB) in [0-9.]+ s\n)";
    struct Case {
        std::vector<std::string> more;
        std::string err;  // a pattern for the whole of standard error
    };
    const std::vector<Case> cases = {
        {{}, summary},
        {{"-v"}, R"(INFO: Parameter Changed: fileExport\n(INFO: [^\n]*\n)*)" + summary + R"(INFO: Ostrake has been unloaded\.\n)"},
        {{"--verbose"}, R"(INFO: Parameter Changed: fileExport\n(INFO: [^\n]*\n)*)" + summary + R"(INFO: Ostrake has been unloaded\.\n)"},
        {{"-q"}, ""},
        {{"--quiet"}, ""},
    };
    for (const Case& verbosity : cases) {
        SCOPED_TRACE(::testing::PrintToString(verbosity.more));
        const OstrakeRun run = Export("quad_and_camera.scene.json", verbosity.more);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(FolderEntries(temp_.Path()), WithQuadSideFiles({"out.xml"}));
        const std::string scene = ReadFile(temp_.Path() / "out.xml");
        EXPECT_TRUE(Has(scene, "<scene version=")) << scene;
        EXPECT_TRUE(Has(scene, "</scene>")) << scene;
        EXPECT_TRUE(std::regex_match(run.err, std::regex(verbosity.err))) << run.err;
        EXPECT_EQ(run.out, "");
        // Standard error is no terminal here: no progress bar.
        EXPECT_FALSE(Has(run.err, "\r")) << run.err;
    }
}

TEST_F(app_cli_export, ValuesThatFitTheirParametersAreChanged) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Width", "2048"}, {"Width", "0"},       {"Height", "+240"},        {"gamma", "10"},
        {"gamma", "0.5"},  {"gamma", "1e-1"},    {"use_hidden_obj", "on"},  {"use_hidden_cam", "TRUE"},
        {"bsampler", "0"}, {"bframestep", "3.0"}, {"binPath", "a path=with signs"},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name + "=" + value);
        const OstrakeRun run = Export("quad_and_camera.scene.json", {"--set", name + "=" + value, "-v"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(Has(run.err, "INFO: Parameter Changed: " + name + "\n")) << run.err;
    }
}

// -o and the --set options are changes in the order given: the last one of a name wins.
TEST_F(app_cli_export, LaterChangesOfTheOutputWin) {
    const OstrakeRun run = Export("quad_and_camera.scene.json", {"--set", "fileExport=" + (temp_ / "other.xml")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(FolderEntries(temp_.Path()), WithQuadSideFiles({"other.xml"}));
}

// A scene's saved settings property is the one used: no second property is added.
TEST_F(app_cli_export, SavedSettingsPropertyOfTheSceneIsUsed) {
    const OstrakeRun saved = RunOstrake({"export", FixtureScene("saved_settings.scene.json")}, {temp_.Path()});
    EXPECT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(FolderEntries(temp_.Path()), WithQuadSideFiles({"saved.xml"}));
}

TEST_F(app_cli_export, FatalAndErrorMessagesGiveExitStatusOne) {
    struct Case {
        std::string scene;
        std::vector<std::string> more;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no_camera.scene.json", {},
         "FATAL: Any camera! Check a visible cameras in scene or switch ON 'export hidden cameras'\n"},
        {"quad_and_camera.scene.json", {"-o", ""}, "FATAL: Filename is empty\n"},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.scene + " " + ::testing::PrintToString(failing.more));
        const OstrakeRun run = Export(failing.scene, failing.more);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_TRUE(Has(run.err, failing.message)) << run.err;
        EXPECT_TRUE(FolderEntries(temp_.Path()).empty());
    }
}

// The play range of the fixture is 1 to 4; the end frame is not exported.
TEST_F(app_cli_export, AnimationWritesFrameFilesAndTheQueue) {
    struct Case {
        std::vector<std::string> more;
        std::vector<std::string> frames;
    };
    const std::vector<Case> cases = {
        {{"--anim"}, {"out_1.xml", "out_2.xml", "out_3.xml", "out_4.xml"}},
        {{"--anim", "--set", "bframestep=2"}, {"out_1.xml", "out_3.xml"}},
    };
    for (const Case& animation : cases) {
        SCOPED_TRACE(::testing::PrintToString(animation.more));
        TempFolder folder;
        std::vector<std::string> arguments = {"export", FixtureScene("quad_and_camera.scene.json"), "-o", folder / "out.xml"};
        arguments.insert(arguments.end(), animation.more.begin(), animation.more.end());
        const OstrakeRun run = RunOstrake(arguments, {folder.Path()});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        // The quad does not move: its side files are written with the first frame only, and the
        // later frames name them.
        std::set<std::string> expected = WithQuadSideFiles({animation.frames.front()});
        expected.insert(animation.frames.begin(), animation.frames.end());
        expected.insert("out.lxq");
        EXPECT_EQ(FolderEntries(folder.Path()), expected);
        std::string queue;
        for (const std::string& frame : animation.frames) queue += frame + "\n";
        EXPECT_EQ(ReadFile(folder.Path() / "out.lxq"), queue);
    }
}

// An animation that fails at a frame says what it wrote and what the earlier export left, and
// exits with 1; the queue file lists the frames that this export wrote.
TEST_F(app_cli_export, AnAnimationThatFailsAtAFrameSaysWhatItWrote) {
    ASSERT_EQ(Export("quad_and_camera.scene.json", {"--anim"}).exitStatus, 0);
    std::filesystem::remove(temp_.Path() / "out_3.xml");
    std::filesystem::create_directory(temp_.Path() / "out_3.xml");
    const OstrakeRun run = Export("quad_and_camera.scene.json", {"--anim"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(std::regex_match(run.err, std::regex("ERROR: Cannot write file: [^\n]*/out_3\\.xml: Is a directory\n"
                                                     "WARNING: Export failed at frame 3: frames 1\u20132 written; "
                                                     "frames 3\u20134 are left from the earlier export\n"
                                                     "Wrote [^\n]*/out\\.lxq: 2 frames, 2 shapes, [^\n]*\n")))
        << run.err;
    EXPECT_EQ(ReadFile(temp_.Path() / "out.lxq"), "out_1.xml\nout_2.xml\n");
}

TEST_F(app_cli_export, ScenesThatDoNotLoadStopWithTheFileAndThePath) {
    struct Case {
        std::string json;  // empty: no file at all
        std::string where;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"{ \"hostScene\": 1, ", ""},
        {R"({"hostScene": 1, "root": {"children": [{"name": "q", "type": "polymsh",
            "geometry": {"positions": [[0,0,0], [1,0,0]], "polygons": [[0, 1]]}}]}})",
         "root.children[0].geometry.polygons[0]"},
        {R"({"hostScene": 1, "root": {"children": [{"name": "q", "type": "null", "colour": 1}]}})",
         "root.children[0].colour"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.json);
        TempFolder folder;
        const std::string scene = folder / "bröken scene.scene.json";
        if (!broken.json.empty()) WriteFile(scene, broken.json);
        const OstrakeRun run = RunOstrake({"export", scene, "-o", folder / "out.xml"}, {folder.Path()});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Has(run.err, "ostrake: ")) << run.err;
        EXPECT_TRUE(Has(run.err, scene)) << run.err;
        EXPECT_TRUE(Has(run.err, broken.where)) << run.err;
        EXPECT_FALSE(Has(run.err, "Parameter Changed")) << run.err;
        std::set<std::string> kept;
        if (!broken.json.empty()) kept.insert("bröken scene.scene.json");
        EXPECT_EQ(FolderEntries(folder.Path()), kept);
    }
}

TEST_F(app_cli_export, WithoutASceneExportsTheBundledSample) {
    const OstrakeRun run = RunOstrake({"export", "-o", temp_ / "out.xml"}, {temp_.Path()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(temp_.Path() / "out.xml"));
}

// On a terminal the bar is one line redrawn in place, cleared when hidden, and messages still
// come as whole lines.
TEST_F(app_cli_export, ProgressBarIsDrawnOnATerminalAndClearedAfterwards) {
    const OstrakeRun run = Export("quad_and_camera.scene.json", {"-v"}, RunOptions().OnTerminal());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const size_t bar = run.err.rfind("\r\033[KExporting Scene data.. [");
    ASSERT_NE(bar, std::string::npos) << run.err;
    EXPECT_TRUE(std::regex_search(run.err, std::regex(R"(\] [0-9]+/[0-9]+)"))) << "no value/maximum:\n" << run.err;
    EXPECT_NE(run.err.find("\r\033[K", bar + 1), std::string::npos) << "the bar is not cleared:\n" << run.err;
    EXPECT_TRUE(Has(run.err, "INFO: Parameter Changed: fileExport\r\n")) << run.err;
    EXPECT_TRUE(std::filesystem::exists(temp_.Path() / "out.xml"));
}

// The values of every bar line drawn ("] 2/4"), in order.
std::vector<std::pair<int, int>> BarValues(const std::string& err) {
    static const std::regex value(R"(\] ([0-9]+)/([0-9]+))");
    std::vector<std::pair<int, int>> values;
    for (std::sregex_iterator match(err.begin(), err.end(), value), end; match != end; ++match) {
        values.emplace_back(std::stoi((*match)[1]), std::stoi((*match)[2]));
    }
    return values;
}

// The bar's maximum counts every item of the scene, of which only some are steps (the camera's
// rig and interest are not): the export done, the bar is drawn full all the same. While the
// scene loads, or a model imports, a line says so, and gives way to a message. Quiet, nothing
// of it is drawn.
TEST_F(app_cli_export, ProgressShowsTheLoadAndReachesItsEnd) {
    const std::string scene = FixtureScene("quad_and_camera.scene.json");
    const OstrakeRun run = Export("quad_and_camera.scene.json", {}, RunOptions().OnTerminal());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::pair<int, int>> values = BarValues(run.err);
    ASSERT_FALSE(values.empty()) << run.err;
    EXPECT_EQ(values.back().first, values.back().second) << run.err;
    const size_t loading = run.err.find("\r\033[KLoading " + scene);
    EXPECT_NE(loading, std::string::npos) << run.err;
    EXPECT_LT(loading, run.err.find("\r\033[KExporting Scene data..")) << run.err;

    WriteFile(temp_.Path() / "tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const OstrakeRun model = RunOstrake({"export", "tri.obj", "-o", "tri.xml"}, RunOptions(temp_.Path()).OnTerminal());
    EXPECT_EQ(model.exitStatus, 0) << model.err;
    EXPECT_TRUE(Has(model.err, "\r\033[KImporting tri.obj")) << model.err;
    // A scene that does not load is said on a line of its own.
    const OstrakeRun missing = RunOstrake({"export", "missing.scene.json", "-o", "m.xml"}, RunOptions(temp_.Path()).OnTerminal());
    EXPECT_EQ(missing.exitStatus, 2) << missing.err;
    EXPECT_TRUE(Has(missing.err, "\r\033[KLoading missing.scene.json\r\033[Kostrake: missing.scene.json: cannot open"))
        << missing.err;

    for (const char* quiet : {"-q", "--quiet"}) {
        const OstrakeRun run = Export("quad_and_camera.scene.json", {quiet, "--anim"}, RunOptions().OnTerminal());
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

// A name may hold a terminal's escape sequences: the plug-in's messages and the command's own
// show them written out, while the files keep the names as they are.
TEST_F(app_cli_export, ControlCharactersInMessagesAreWrittenOut) {
    std::string scene = ReadFile(FixtureScene("quad_and_camera.scene.json"));
    scene.replace(scene.find("\"quad\""), 6, R"("q\u001b[2Jx")");
    WriteFile(temp_.Path() / "named.scene.json", scene);
    const std::string output = temp_ / "o\x1b]0;title\x07.xml";
    const OstrakeRun run = RunOstrake({"export", "named.scene.json", "-o", output, "-v", "--set", "loglevel=true"},
                                      {temp_.Path()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
    EXPECT_TRUE(Has(run.err, "INFO: \tObject Name: q\\x1B[2Jx Type: polymsh")) << run.err;
    EXPECT_TRUE(Has(run.err, "Wrote " + temp_ / "o\\x1B]0;title\\x07.xml: 1 shape")) << run.err;
    EXPECT_TRUE(std::filesystem::exists(output));

    const OstrakeRun preview = RunOstrake({"preview", "named.scene.json", "--material", "\x1b[2J", "--export-only", "-o",
                                           temp_ / "m.xml"},
                                          {temp_.Path()});
    EXPECT_EQ(preview.exitStatus, 2) << preview.err;
    EXPECT_TRUE(Has(preview.err, "ostrake: --material \\x1B[2J: the scene has no material")) << preview.err;
    EXPECT_EQ(preview.err.find('\x1b'), std::string::npos) << preview.err;
}

// An animation's bar says which frame of how many it shows; in a pipe nothing of it is printed.
TEST_F(app_cli_export, AnimationProgressCountsTheFrames) {
    const OstrakeRun run = Export("quad_and_camera.scene.json", {"--anim"}, RunOptions().OnTerminal());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    for (int frame = 1; frame <= 4; ++frame) {
        EXPECT_TRUE(Has(run.err, "\r\033[KFrame " + std::to_string(frame) + "/4 Exporting Scene data.. [")) << run.err;
    }
    // How many side files there are depends on what the frames share.
    const std::string summary = "\r\033[KWrote " + (temp_ / "out.lxq") + ": 4 frames, 4 shapes, ";
    ASSERT_NE(run.err.rfind(summary), std::string::npos) << "the summary comes after the bar is cleared:\n" << run.err;
    EXPECT_EQ(run.err.find('\033', run.err.rfind(summary) + summary.size()), std::string::npos) << "a bar after the summary:\n" << run.err;
    const OstrakeRun piped = Export("quad_and_camera.scene.json", {"--anim"});
    EXPECT_EQ(piped.exitStatus, 0) << piped.err;
    EXPECT_FALSE(Has(piped.err, "\r")) << piped.err;
    EXPECT_FALSE(Has(piped.err, "Frame")) << piped.err;
}

}  // namespace
}  // namespace ostrake::testing
