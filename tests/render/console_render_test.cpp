// The renderer item with the console renderer in binPath: a stand-in program that writes known
// OpenEXR images (stand_in_images.h) takes the place of the renderer.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "plugin/state/run_state.h"
#include "xsi_application.h"
#include "render_view/render_view.h"
#include "stand_in_images.h"
#include "stand_in_renderer.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::host::FragmentRecord;
using XSI::host::RenderedFrame;
using XSI::host::RenderRequest;
using XSI::host::RenderResult;

constexpr unsigned int kWidth = 70, kHeight = 40;
// 70 x 40 pixels in tiles of 32: three columns (the last 6 wide), two rows (the last 8 high).
constexpr size_t kTilesPerImage = 6;

// The frame as the view shows it after one of the stand-in's images, row after row from the bottom.
std::vector<uint32_t> ShownImage(int image) {
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) pixels.push_back(stand_in::ShownPixel(image, x, y, kHeight));
    }
    return pixels;
}

// Whether the view shows that image; names the first pixel that differs.
::testing::AssertionResult Shows(const std::vector<uint32_t>& pixels, int image) {
    const std::vector<uint32_t> expected = ShownImage(image);
    if (pixels.size() != expected.size()) {
        return ::testing::AssertionFailure() << pixels.size() << " pixels, not " << expected.size();
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != expected[i]) {
            return ::testing::AssertionFailure() << "image " << image << ": pixel (" << i % kWidth << ", " << i / kWidth
                                                 << ") is " << std::hex << pixels[i] << ", not " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

bool StartsWith(const std::vector<std::string>& messages, const std::string& start) {
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return m.starts_with(start); });
}

class ConsoleRenderTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        setenv("TMPDIR", systemTemp_.Path().c_str(), 1);
        setenv(stand_in::kPauseVariable, "400", 1);
        BuildMinimalScene();
        AddSettingsProperty();
        Set("binPath", XSI::CValue(XSI::CString(bin_.string())));
        InstallStandInConsoleRenderer(Renderer());
        std::string error;
        ASSERT_TRUE(view_.Initialize(error)) << error;
    }
    void TearDown() override {
        EXPECT_TRUE(NoChildProcessesRemain());
        for (const char* variable : {"TMPDIR", stand_in::kPauseVariable, stand_in::kHoldVariable, stand_in::kExitVariable}) {
            unsetenv(variable);
        }
        PluginTest::TearDown();
    }

    fs::path Renderer() const { return bin_ / "velorin.exe"; }

    // Renders the frame and keeps what the view shows each time a whole image has come in.
    RenderResult Render(std::function<void(size_t tiles)> afterTile = {}) {
        RenderRequest request;
        request.width = kWidth;
        request.height = kHeight;
        request.onFragment = [&](const FragmentRecord&, const RenderedFrame& frame) {
            ++tiles_;
            if (tiles_ % kTilesPerImage == 0) shown_.push_back(frame.pixels);
            if (afterTile) afterTile(tiles_);
        };
        return view_.Render(request);
    }

    // The system's temporary folder for the plug-in, which each render must leave as it found it.
    TempFolder systemTemp_;
    const fs::path bin_ = temp_.Path() / "Velorin bin";
    XSI::host::RenderView view_{"Velorin Renderer",
                                [](const std::string& name) { return dlsym(RTLD_DEFAULT, name.c_str()); }};
    size_t tiles_ = 0;
    std::vector<std::vector<uint32_t>> shown_;
};

// The scene is exported into a temporary folder with the frame's size, the renderer starts on it
// with the run settings, and the view shows each partial image as it comes (the half-written
// file is skipped), then the final image. The user's files and the last export stay as they were.
TEST_F(ConsoleRenderTest, TheViewShowsEachImageOfTheRendererAsItComes) {
    Press("export_vel");
    ASSERT_TRUE(State().sceneWritten);
    const std::string lastExport = State().sceneFilePath;
    const std::map<std::string, std::string> userFiles = FolderContents(temp_.Path());
    Set("bthreads", 4);
    Set("bservers", XSI::CValue("render1;render2:7555"));
    XSI::host::ClearLog();

    const RenderResult result = Render();
    EXPECT_EQ(result.status, XSI::CStatus::OK) << ::testing::PrintToString(Messages());
    ASSERT_EQ(shown_.size(), 3u) << "the partial images, then the final one";
    for (int image = 0; image < 3; ++image) EXPECT_TRUE(Shows(shown_[image], image));
    EXPECT_TRUE(Shows(result.frame.pixels, stand_in::kFinalImage));
    EXPECT_FALSE(result.sceneLockHeld);
    EXPECT_TRUE(Messages(XSI::siErrorMsg).empty()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages(XSI::siWarningMsg).empty()) << ::testing::PrintToString(Messages());

    const std::vector<std::vector<std::string>> calls = CallsOf(Renderer());
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<std::string>& arguments = calls[0];
    ASSERT_EQ(arguments.size(), 10u) << ::testing::PrintToString(arguments);
    const fs::path folder = fs::path(arguments[9]).parent_path();
    EXPECT_EQ(folder.parent_path(), systemTemp_.Path());
    EXPECT_TRUE(folder.filename().string().starts_with("ostrake-render-")) << folder;
    EXPECT_EQ(arguments, (std::vector<std::string>{"-o", folder / "render.exr", "-r", "1", "-p", "4", "-c",
                                                   "render1;render2:7555", "-z", folder / "scene.xml"}));
    EXPECT_TRUE(Logged("\"" + Renderer().string() + "\" -o \"" + (folder / "render.exr").string() +
                           "\" -r 1 -p 4 -c \"render1;render2:7555\" -z \"" + (folder / "scene.xml").string() + "\"",
                       XSI::siInfoMsg))
        << ::testing::PrintToString(Messages());

    EXPECT_TRUE(FolderEntries(systemTemp_.Path()).empty()) << "the temporary folder is left";
    EXPECT_EQ(FolderContents(temp_.Path()), userFiles);
    EXPECT_EQ(State().sceneFilePath, lastExport);
    EXPECT_TRUE(State().sceneWritten);
}

// A render before any export of the user's leaves the run state without a scene written.
TEST_F(ConsoleRenderTest, ARenderIsNoExportOfTheUsers) {
    const RenderResult result = Render();
    EXPECT_EQ(result.status, XSI::CStatus::OK);
    EXPECT_FALSE(State().sceneWritten);
    EXPECT_EQ(State().sceneFilePath, "");
    EXPECT_FALSE(fs::exists(temp_.Path() / "scene.xml"));
}

// An abort while the second partial image comes in ends the renderer at once and waits for it;
// the temporary folder goes, and the view keeps the tiles it had.
TEST_F(ConsoleRenderTest, AnAbortDuringTheSecondImageEndsTheRenderer) {
    setenv(stand_in::kHoldVariable, "60000", 1);
    const RenderResult result = Render([&](size_t tiles) {
        if (tiles == kTilesPerImage + 1) std::thread([&] { EXPECT_EQ(view_.Abort(), XSI::CStatus::OK); }).join();
    });
    EXPECT_EQ(result.status, XSI::CStatus::Abort);
    EXPECT_EQ(tiles_, kTilesPerImage + 1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(Shows(shown_[0], 0));
    EXPECT_TRUE(NoChildProcessesRemain());
    EXPECT_TRUE(FolderEntries(systemTemp_.Path()).empty()) << "the temporary folder is left";
    EXPECT_TRUE(Messages(XSI::siErrorMsg).empty()) << ::testing::PrintToString(Messages());

    // The next render starts afresh.
    unsetenv(stand_in::kHoldVariable);
    tiles_ = 0;
    shown_.clear();
    EXPECT_TRUE(Shows(Render().frame.pixels, stand_in::kFinalImage));
}

struct FailedRenderer {
    const char* exit;
    std::string end;
};

// A renderer that exits non-zero, or is killed, is an error naming it and how it ended; the view
// keeps what it had, and the temporary folder goes.
TEST_F(ConsoleRenderTest, AFailingRendererIsAnError) {
    const FailedRenderer cases[] = {
        {"3", "exit status 3"},
        {"-9", "signal 9 (Killed)"},
    };
    for (const FailedRenderer& failed : cases) {
        SCOPED_TRACE(failed.exit);
        XSI::host::ClearLog();
        tiles_ = 0;
        shown_.clear();
        setenv(stand_in::kExitVariable, failed.exit, 1);
        const RenderResult result = Render();
        EXPECT_EQ(result.status, XSI::CStatus::Fail);
        EXPECT_EQ(Messages(XSI::siErrorMsg),
                  (std::vector<std::string>{"Renderer failed: " + Renderer().string() + ": " + failed.end}));
        EXPECT_TRUE(Shows(result.frame.pixels, 0));
        EXPECT_TRUE(StartsWith(Messages(XSI::siWarningMsg), "The renderer's last output:\nstand-in renderer: 70x40 to "))
            << ::testing::PrintToString(Messages());
        EXPECT_TRUE(FolderEntries(systemTemp_.Path()).empty()) << "the temporary folder is left";
    }
}

// A scene that the export refuses (here: nothing in it) starts no renderer and leaves no folder.
TEST_F(ConsoleRenderTest, ARefusedExportStartsNoRenderer) {
    XSI::host::SceneBuilder empty;
    empty.Activate();
    AddSettingsProperty();
    Set("binPath", XSI::CValue(XSI::CString(bin_.string())));
    const RenderResult result = Render();
    EXPECT_EQ(result.status, XSI::CStatus::Fail);
    EXPECT_FALSE(result.frame.started);
    EXPECT_TRUE(CallsOf(Renderer()).empty());
    EXPECT_TRUE(FolderEntries(systemTemp_.Path()).empty());
}

// Without the console renderer in binPath the frame is the property's flat colour, with one
// warning naming the path looked for.
TEST_F(ConsoleRenderTest, WithoutARendererTheFrameIsTheFlatColour) {
    const fs::path empty = temp_.Path() / "no renderer here";
    fs::create_directories(empty);
    Set("binPath", XSI::CValue(XSI::CString(empty.string())));
    XSI::host::ClearLog();
    RenderRequest request;
    request.width = 40;
    request.height = 8;
    request.color[0] = 1.0, request.color[1] = 0.5, request.color[2] = 0.0, request.color[3] = 1.0;
    const RenderResult result = view_.Render(request);
    EXPECT_EQ(result.status, XSI::CStatus::OK);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"No renderer at " + (empty / "velorin.exe").string() +
                                                    ": the frame is filled with the renderer property's colour"}));
    EXPECT_EQ(Messages(XSI::siWarningMsg).size(), 1u);
    EXPECT_EQ(result.frame.fragments.size(), 2u);
    for (uint32_t pixel : result.frame.pixels) ASSERT_EQ(pixel, 0xFF007FFFu);
    EXPECT_TRUE(FolderEntries(systemTemp_.Path()).empty());
}

}  // namespace
}  // namespace ostrake::testing
