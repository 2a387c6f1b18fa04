// Rendering from the command line: render, render --anim and render-file start the renderer
// (a stand-in that records its arguments); preview writes a material and renders the preview
// scene; renderview writes the renderer item's frame as a PNG image.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "png_picture.h"
#include "render/stand_in_images.h"
#include "render/stand_in_renderer.h"
#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

using Calls = std::vector<std::vector<std::string>>;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The renderer outlives the ostrake that started it. As the subreaper of its descendants, this
// process collects it once it ends; then its record is complete.
::testing::AssertionResult CollectLeftRenderers() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended < 0 && errno == ECHILD) return ::testing::AssertionSuccess();
        if (ended > 0) continue;
        if (std::chrono::steady_clock::now() > deadline) return ::testing::AssertionFailure() << "a renderer is still running";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class app_cli_render : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        fs::create_directories(bin_);
        // The plug-in's resources in a folder of the test's own, so that a preview changes no
        // other test's files.
        fs::copy(OSTRAKE_RESOURCES, addons_, fs::copy_options::recursive);
    }
    void TearDown() override { EXPECT_TRUE(CollectLeftRenderers()); }

    OstrakeRun Run(std::vector<std::string> arguments) {
        const OstrakeRun run = RunOstrake(arguments, {temp_.Path(), {"OSTRAKE_ADDON_PATH=" + addons_.string()}});
        EXPECT_TRUE(CollectLeftRenderers());
        return run;
    }
    std::string BinPath() const { return "binPath=" + bin_.string(); }
    fs::path Gui() const { return bin_ / "vlrgui.exe"; }
    fs::path Console() const { return bin_ / "velorin.exe"; }
    void StandInRenderers() {
        WriteStandInRenderer(Gui());
        WriteStandInRenderer(Console());
    }
    fs::path Resources() const { return addons_ / "Velorin" / "resources"; }

    TempFolder temp_;
    const fs::path bin_ = temp_.Path() / "Velorin bin";
    const fs::path addons_ = temp_.Path() / "add ons";
};

// "Render scene" through the command line: the GUI on the file written, or the console
// renderer with brmode 1; "Render anim" once, on the last frame's file.
TEST_F(app_cli_render, RenderStartsTheRendererOnTheFileWritten) {
    StandInRenderers();
    const std::string scene = FixtureScene("quad_and_camera.scene.json");
    const std::string out = temp_ / "renders/out.xml";
    struct Case {
        std::vector<std::string> more;
        Calls gui, console;
        std::string written;
    };
    const std::vector<Case> cases = {
        {{}, {{out}}, {}, out},
        {{"--set", "brmode=1"}, {}, {{"-p", "2", out}}, out},
        {{"--set", "brmode=1", "--set", "bthreads=4", "--servers", "render1;render2:7555"},
         {},
         {{"-p", "4", "-c", "render1;render2:7555", out}},
         out},
        {{"--servers", "render1"}, {{out}}, {}, out},
        {{"--set", "brmode=2"}, {{out}}, {}, out},
        {{"--anim"}, {{temp_ / "renders/out_4.xml"}}, {}, temp_ / "renders/out.lxq"},
    };
    for (const Case& render : cases) {
        SCOPED_TRACE(::testing::PrintToString(render.more));
        fs::remove(Gui().string() + ".calls");
        fs::remove(Console().string() + ".calls");
        std::vector<std::string> arguments = {"render", scene, "-o", out, "--set", BinPath()};
        arguments.insert(arguments.end(), render.more.begin(), render.more.end());
        const OstrakeRun run = Run(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(CallsOf(Gui()), render.gui);
        EXPECT_EQ(CallsOf(Console()), render.console);
        EXPECT_TRUE(std::regex_match(run.err, std::regex("Wrote " + std::regex_replace(render.written, std::regex(R"([.()\[\]])"), R"(\$&)") +
                                                         ": .*; renderer started\n")))
            << run.err;
    }
}

// A render whose export fails starts nothing; a renderer that cannot start is reported, while
// the scene file written stays written and is said so.
TEST_F(app_cli_render, RendersThatCannotStartSayWhy) {
    const OstrakeRun noCamera = Run({"render", FixtureScene("no_camera.scene.json"), "-o", temp_ / "none.xml", "--set", BinPath()});
    EXPECT_EQ(noCamera.exitStatus, 1);
    EXPECT_TRUE(Has(noCamera.err, "FATAL: Any camera!")) << noCamera.err;
    EXPECT_TRUE(Has(noCamera.err, "ERROR:  Not data file exported, retry exporting scene, before render \n")) << noCamera.err;
    EXPECT_FALSE(Has(noCamera.err, "Wrote ")) << noCamera.err;

    const OstrakeRun missing = Run({"render", FixtureScene("quad_and_camera.scene.json"), "-o", temp_ / "out.xml", "--set", BinPath()});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_TRUE(Has(missing.err, "ERROR: Cannot start renderer: " + Gui().string() + ": No such file or directory\n")) << missing.err;
    EXPECT_TRUE(Has(missing.err, "Wrote " + (temp_ / "out.xml") + ": 1 shape")) << missing.err;
    EXPECT_FALSE(Has(missing.err, "renderer started")) << missing.err;
    EXPECT_TRUE(fs::exists(temp_.Path() / "out.xml"));
}

// Where only the executable without ".exe" exists (as on this platform), that one starts, and
// the log says so.
TEST_F(app_cli_render, RendererWithoutExeIsStartedInstead) {
    const fs::path bare = bin_ / "vlrgui";
    WriteStandInRenderer(bare);
    const OstrakeRun run = Run({"render", FixtureScene("quad_and_camera.scene.json"), "-o", temp_ / "out.xml", "--set", BinPath(), "-v"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(CallsOf(bare), (Calls{{temp_ / "out.xml"}}));
    EXPECT_TRUE(Has(run.err, "INFO: Starting " + bare.string() + " in place of " + Gui().string() + ", which does not exist\n"))
        << run.err;
}

// "Render loaded file": always the GUI, on the file given, with the settings of the bundled
// scene or of --scene; its command line is logged only with loglevel.
TEST_F(app_cli_render, RenderFileOpensTheFileInTheGui) {
    StandInRenderers();
    const std::string file = temp_ / "my scene \"1\".xml";
    WriteFile(file, "<scene version=\"0.4.0\"/>\n");
    const std::string commandLine = "INFO: \"" + Gui().string() + "\" \"" + file + "\"\n";
    struct Case {
        std::vector<std::string> more;
        bool logged;
    };
    const std::vector<Case> cases = {
        {{"-v"}, false},
        {{"--set", "brmode=1", "--set", "loglevel=true", "-v"}, true},
        {{"--scene", FixtureScene("saved_settings.scene.json")}, false},
    };
    for (const Case& render : cases) {
        SCOPED_TRACE(::testing::PrintToString(render.more));
        fs::remove(Gui().string() + ".calls");
        std::vector<std::string> arguments = {"render-file", file, "--set", BinPath()};
        arguments.insert(arguments.end(), render.more.begin(), render.more.end());
        const OstrakeRun run = Run(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(CallsOf(Gui()), (Calls{{file}}));
        EXPECT_TRUE(CallsOf(Console()).empty());
        EXPECT_EQ(Has(run.err, commandLine), render.logged) << run.err;
        EXPECT_TRUE(Has(run.err, "Started the renderer on " + file + "\n")) << run.err;
    }
    for (const auto& [missing, why] : std::vector<std::pair<std::string, std::string>>{
             {temp_ / "nothing.xml", "no such file"}, {temp_.Path().string(), "is not a file"}}) {
        const OstrakeRun run = Run({"render-file", missing, "--set", BinPath()});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "ostrake: " + missing + ": " + why + " to render\n");
    }
    EXPECT_EQ(CallsOf(Gui()).size(), 1u) << "a file that is not there started the renderer";
}

// "Render Preview Mat." writes the installed preview file and starts the GUI on the preview
// scene beside it; "Export Mat. definition" writes where -o says (or the preview file) and starts
// nothing; a material the scene does not use writes nothing at all.
TEST_F(app_cli_render, PreviewWritesTheMaterialAndRendersThePreviewScene) {
    StandInRenderers();
    const fs::path previewFile = Resources() / "preview.xml";
    const std::string installed = ReadFile(previewFile);

    const OstrakeRun rendered = Run({"preview", "--material", "Wood", "--set", BinPath()});
    EXPECT_EQ(rendered.exitStatus, 0) << rendered.err;
    EXPECT_EQ(CallsOf(Gui()), (Calls{{(Resources() / "matpreview.xml").string()}}));
    const std::string preview = ReadFile(previewFile);
    EXPECT_TRUE(Has(preview, "id=\"Preview\"")) << preview;
    EXPECT_NE(preview, installed);
    EXPECT_EQ(rendered.err, "Wrote " + previewFile.string() + ": material \"Wood\"; renderer started on the preview scene\n");

    const OstrakeRun exported = Run({"preview", "--material", "Gold", "--export-only", "-o", "mats/", "--set", BinPath()});
    EXPECT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "mats" / "Gold.xml"), "id=\"Preview\""));
    EXPECT_EQ(ReadFile(previewFile), preview) << "the installed preview file changed";
    EXPECT_EQ(exported.err, "Wrote mats/Gold.xml: material \"Gold\"\n");

    const OstrakeRun toPreviewFile = Run({"preview", "--material", "Gold", "--export-only", "--set", BinPath()});
    EXPECT_EQ(toPreviewFile.exitStatus, 0) << toPreviewFile.err;
    EXPECT_EQ(ReadFile(previewFile), ReadFile(temp_.Path() / "mats" / "Gold.xml"));

    const std::string before = ReadFile(previewFile);
    const OstrakeRun unknown = Run({"preview", "--material", "Velvet", "--set", BinPath()});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.err, "ostrake: --material Velvet: the scene has no material of that name that an object uses; nothing was written\n");
    EXPECT_EQ(ReadFile(previewFile), before);
    EXPECT_EQ(CallsOf(Gui()).size(), 1u) << "only the first preview renders";
    EXPECT_TRUE(CallsOf(Console()).empty());
}

// Without a renderer the frame is the renderer item's colour (clamped, packed as the item packs
// it) inside the crop window, transparent outside, with the bottom row of the frame at the bottom
// of the image; a warning names the renderer looked for.
TEST_F(app_cli_render, RenderViewWritesTheFrameAsAPicture) {
    struct Case {
        std::vector<std::string> arguments;
        unsigned int width, height;
        std::array<unsigned int, 4> crop;  // left, bottom, width, height
        uint32_t colour;
        size_t tiles;
    };
    const std::vector<Case> cases = {
        {{"--size", "64x64", "--color", "1,0.5,0,1"}, 64, 64, {0, 0, 64, 64}, Rgba(255, 127, 0, 255), 9},
        {{"--size", "120x80", "--crop", "10,20,100,50", "--color", "0,0,1,0.5"}, 120, 80, {10, 20, 100, 50}, Rgba(0, 0, 255, 127), 8},
        {{"--size", "40x30", "--color", "2,-1,0.25,7"}, 40, 30, {0, 0, 40, 30}, Rgba(255, 0, 63, 255), 2},
        {{"--size", "8x8"}, 8, 8, {0, 0, 8, 8}, Rgba(127, 127, 127, 255), 1},
    };
    for (const Case& view : cases) {
        SCOPED_TRACE(::testing::PrintToString(view.arguments));
        std::vector<std::string> arguments = {"renderview", "-o", "views/frame.png", "--set", BinPath()};
        arguments.insert(arguments.end(), view.arguments.begin(), view.arguments.end());
        const OstrakeRun run = Run(arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const std::string warning = "WARNING: No renderer at " + Console().string() +
                                    ": the frame is filled with the renderer property's colour\n";
        ASSERT_TRUE(run.err.starts_with(warning)) << run.err;
        EXPECT_TRUE(std::regex_match(run.err.substr(warning.size()), std::regex("Wrote views/frame\\.png: " + std::to_string(view.width) + " x " +
                                                         std::to_string(view.height) + " pixels, " + std::to_string(view.tiles) +
                                                         " tiles?, .* in .*\n")))
            << run.err;
        const Picture picture = ReadPicture(temp_.Path() / "views" / "frame.png");
        ASSERT_EQ(picture.width, view.width);
        ASSERT_EQ(picture.height, view.height);
        const auto [left, bottom, width, height] = view.crop;
        for (unsigned int y = 0; y < picture.height; ++y) {
            for (unsigned int x = 0; x < picture.width; ++x) {
                const bool inside = x >= left && x < left + width && y >= bottom && y < bottom + height;
                // The picture's rows run from the top, the frame's from the bottom.
                ASSERT_EQ(picture.pixels[size_t(picture.height - 1 - y) * picture.width + x], inside ? view.colour : 0u)
                    << x << ", " << y;
            }
        }
    }
}

// With the console renderer in binPath, the picture is the renderer's final image as the render
// view shows it, inside the crop window; on a terminal the bar follows each image as it comes.
// Nothing is left in the temporary folder, and the scene's own output is not written.
TEST_F(app_cli_render, RenderViewWritesTheRenderersPicture) {
    InstallStandInConsoleRenderer(Console());
    TempFolder systemTemp;
    const OstrakeRun run = RunOstrake(
        {"renderview", FixtureScene("quad_and_camera.scene.json"), "-o", "frame.png", "--size", "70x40", "--crop",
         "5,3,40,20", "--set", BinPath()},
        RunOptions(temp_.Path(), {"OSTRAKE_ADDON_PATH=" + addons_.string(), "TMPDIR=" + systemTemp.Path().string(),
                                  std::string(stand_in::kPauseVariable) + "=250"})
            .OnTerminal());
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // 40 x 20 pixels are two tiles; each of the three images comes in both.
    EXPECT_TRUE(Has(run.err, "\r\033[KRendering [")) << run.err;
    EXPECT_TRUE(Has(run.err, "\r\033[KRendering, image 2 [")) << run.err;
    EXPECT_TRUE(Has(run.err, "\r\033[KRendering, image 3 [")) << run.err;
    EXPECT_FALSE(Has(run.err, "Rendering, image 4")) << run.err;
    EXPECT_TRUE(Has(run.err, "Wrote frame.png: 70 x 40 pixels, 6 tiles, ")) << run.err;
    EXPECT_FALSE(Has(run.err, "WARNING")) << run.err;

    const Picture picture = ReadPicture(temp_.Path() / "frame.png");
    ASSERT_EQ(picture.width, 70u);
    ASSERT_EQ(picture.height, 40u);
    for (unsigned int y = 0; y < 40; ++y) {
        for (unsigned int x = 0; x < 70; ++x) {
            const bool inside = x >= 5 && x < 45 && y >= 3 && y < 23;
            ASSERT_EQ(picture.pixels[size_t(39 - y) * 70 + x], inside ? stand_in::ShownPixel(stand_in::kFinalImage, x, y, 40) : 0u)
                << x << ", " << y;
        }
    }
    const Calls calls = CallsOf(Console());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(calls[0].begin() + 4, calls[0].end() - 1), (std::vector<std::string>{"-p", "2", "-z"}));
    EXPECT_TRUE(FolderEntries(systemTemp.Path()).empty());
    EXPECT_FALSE(fs::exists(temp_.Path() / "tmp.xml"));
}

// A renderer that fails is an error naming it and its exit status; no picture is written.
TEST_F(app_cli_render, RenderViewReportsAFailingRenderer) {
    InstallStandInConsoleRenderer(Console());
    TempFolder systemTemp;
    const OstrakeRun run = RunOstrake(
        {"renderview", FixtureScene("quad_and_camera.scene.json"), "-o", "frame.png", "--size", "40x30", "--set", BinPath()},
        RunOptions(temp_.Path(), {"OSTRAKE_ADDON_PATH=" + addons_.string(), "TMPDIR=" + systemTemp.Path().string(),
                                  std::string(stand_in::kPauseVariable) + "=100", std::string(stand_in::kExitVariable) + "=3"}));
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_TRUE(Has(run.err, "ERROR: Renderer failed: " + Console().string() + ": exit status 3\n")) << run.err;
    EXPECT_TRUE(Has(run.err, "ostrake: the renderer item \"Velorin Renderer\" did not render the frame; nothing was written\n"))
        << run.err;
    EXPECT_FALSE(fs::exists(temp_.Path() / "frame.png"));
    EXPECT_TRUE(FolderEntries(systemTemp.Path()).empty());
}

}  // namespace
}  // namespace ostrake::testing
