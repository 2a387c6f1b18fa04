#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/state/run_state.h"
#include "stand_in_renderer.h"
#include "support/plugin_test.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::string>>;

class RendererLaunchTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        WriteStandInRenderer(Console());
        WriteStandInRenderer(Gui());
        BuildMinimalScene();
        AddSettingsProperty();
        UseBinPath(bin_);
    }
    void TearDown() override {
        EXPECT_TRUE(NoChildProcessesRemain());
        PluginTest::TearDown();
    }

    // Presses a button and waits for the renderers it started to finish, so that the calls of
    // one stand-in are recorded one after the other.
    void PressAndFinish(const std::string& button) {
        Press(button);
        EXPECT_TRUE(NoChildProcessesRemain());
    }
    void UseBinPath(const fs::path& folder) { Set("binPath", XSI::CValue(XSI::CString(folder.string()))); }
    static std::string CommandLine(const fs::path& executable, const std::string& file) {
        return "\"" + executable.string() + "\" \"" + file + "\"";
    }
    fs::path Console() const { return bin_ / "velorin.exe"; }
    fs::path Gui() const { return bin_ / "vlrgui.exe"; }

    // Inside the test folder, whose name holds a blank and non-ASCII letters.
    const fs::path bin_ = temp_.Path() / "Velorin 2 (x86)";
};

// The console renderer takes the default Threads (2) as -p; the GUI takes the file alone.
TEST_F(RendererLaunchTest, RenderSceneStartsTheChosenExecutableOnTheFileJustWritten) {
    const std::string scene = temp_ / "scene.xml";
    for (int brmode : {0, 1, 2}) {
        Set("brmode", brmode);
        PressAndFinish("render_vel");
    }
    EXPECT_EQ(CallsOf(Gui()), (Calls{{scene}, {scene}}));
    EXPECT_EQ(CallsOf(Console()), (Calls{{"-p", "2", scene}}));
    EXPECT_EQ(CountLogged(CommandLine(Gui(), scene), XSI::siInfoMsg), 2);
    EXPECT_EQ(CountLogged("\"" + Console().string() + "\" -p 2 \"" + scene + "\"", XSI::siInfoMsg), 1);
    EXPECT_TRUE(Messages(XSI::siErrorMsg).empty());
}

struct RunSettings {
    int brmode;
    int threads;
    const char* servers;
    std::vector<std::string> options;  // between the executable and the file
    std::string shown;                 // the options in the logged command line
};

// The page's Threads (above 0) and render servers (when set) reach the console renderer's
// command line, each argument its own; the GUI's command line stays the executable and the file.
TEST_F(RendererLaunchTest, RunSettingsReachTheConsoleRenderer) {
    const std::string scene = temp_ / "scene.xml";
    const RunSettings cases[] = {
        {1, 4, "render1;render2:7555", {"-p", "4", "-c", "render1;render2:7555"}, " -p 4 -c \"render1;render2:7555\""},
        {1, 0, "farm", {"-c", "farm"}, " -c farm"},
        {1, 10, "", {"-p", "10"}, " -p 10"},
        {1, 0, "", {}, ""},
        {1, 1, "a b;c", {"-p", "1", "-c", "a b;c"}, " -p 1 -c \"a b;c\""},
        {0, 4, "render1;render2", {}, ""},
    };
    for (const RunSettings& run : cases) {
        SCOPED_TRACE(run.shown);
        XSI::host::ClearLog();
        fs::remove(Console().string() + ".calls");
        fs::remove(Gui().string() + ".calls");
        Set("brmode", run.brmode);
        Set("bthreads", run.threads);
        Set("bservers", XSI::CValue(run.servers));
        PressAndFinish("render_vel");
        const fs::path executable = run.brmode == 1 ? Console() : Gui();
        std::vector<std::string> arguments = run.options;
        arguments.push_back(scene);
        EXPECT_EQ(CallsOf(executable), (Calls{arguments}));
        EXPECT_TRUE(Logged("\"" + executable.string() + "\"" + run.shown + " \"" + scene + "\"", XSI::siInfoMsg))
            << ::testing::PrintToString(Messages());
    }
}

// Without a scene file written in this run nothing starts; after one, a refused export still
// renders the file written before.
TEST_F(RendererLaunchTest, RenderSceneNeedsAWrittenScene) {
    Set("fileExport", XSI::CValue(""));
    Press("render_vel");
    EXPECT_EQ(Messages(XSI::siErrorMsg),
              (std::vector<std::string>{" Not data file exported, retry exporting scene, before render "}));
    ASSERT_TRUE(NoChildProcessesRemain());
    EXPECT_TRUE(CallsOf(Gui()).empty());

    Set("fileExport", XSI::CValue(XSI::CString(temp_ / "first.xml")));
    Press("export_vel");
    Set("fileExport", XSI::CValue(""));
    Press("render_vel");
    EXPECT_TRUE(Logged("Filename is empty", XSI::siFatalMsg));
    ASSERT_TRUE(NoChildProcessesRemain());
    EXPECT_EQ(CallsOf(Gui()), (Calls{{temp_ / "first.xml"}}));
}

TEST_F(RendererLaunchTest, RenderAnimStartsOnceOnTheLastFrameFile) {
    XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    playControl.PutParameterValue("In", 1.0);
    playControl.PutParameterValue("Out", 4.0);
    Press("render_ani");
    ASSERT_TRUE(NoChildProcessesRemain());
    const std::string queue = ReadFile(temp_ / "scene.lxq");
    ASSERT_GE(queue.size(), 2u);
    const std::string lastFrame = queue.substr(queue.rfind('\n', queue.size() - 2) + 1);
    EXPECT_EQ(CallsOf(Gui()), (Calls{{temp_ / lastFrame.substr(0, lastFrame.size() - 1)}}));
}

TEST_F(RendererLaunchTest, RenderLoadedFileAlwaysUsesTheGuiAndLogsOnlyWithLoglevel) {
    const std::string loaded = temp_ / "loaded.xml";
    Set("brmode", 1);
    Set("blxs_file", XSI::CValue(XSI::CString(loaded)));
    PressAndFinish("bre_render");
    EXPECT_FALSE(Logged(CommandLine(Gui(), loaded)));
    Set("loglevel", true);
    PressAndFinish("bre_render");
    EXPECT_EQ(CountLogged(CommandLine(Gui(), loaded), XSI::siInfoMsg), 1);
    Set("blxs_file", XSI::CValue(""));
    PressAndFinish("bre_render");
    EXPECT_EQ(CallsOf(Gui()), (Calls{{loaded}, {loaded}, {""}}));
    EXPECT_TRUE(CallsOf(Console()).empty());
}

// No shell sees the paths: quotes, blanks and shell characters arrive as they are, in one
// argument, and nothing in them runs.
TEST_F(RendererLaunchTest, PathsReachTheRendererAsOneArgument) {
    const std::string loaded = temp_ / "a \"quoted\" 'name' $(touch INJECTED); `touch INJECTED` & x|y*.xml";
    Set("loglevel", true);
    Set("blxs_file", XSI::CValue(XSI::CString(loaded)));
    Press("bre_render");
    ASSERT_TRUE(NoChildProcessesRemain());
    EXPECT_EQ(CallsOf(Gui()), (Calls{{loaded}}));
    EXPECT_TRUE(Logged(CommandLine(Gui(), loaded), XSI::siInfoMsg));
    EXPECT_FALSE(fs::exists("INJECTED"));
    EXPECT_FALSE(fs::exists(temp_.Path() / "INJECTED"));
}

// Where binPath holds the executable without ".exe" only, that one starts; the command line
// keeps the name it was built with, and the log says which file was started.
TEST_F(RendererLaunchTest, ExecutableWithoutExeStartsWhereTheExeIsMissing) {
    const fs::path bare = temp_.Path() / "linux bin";
    WriteStandInRenderer(bare / "vlrgui");
    WriteStandInRenderer(bin_ / "vlrgui");  // beside vlrgui.exe, which is preferred
    const std::string scene = temp_ / "scene.xml";
    Press("render_vel");
    UseBinPath(bare);
    Press("render_vel");
    ASSERT_TRUE(NoChildProcessesRemain());
    EXPECT_EQ(CallsOf(Gui()), (Calls{{scene}}));
    EXPECT_TRUE(CallsOf(bin_ / "vlrgui").empty());
    EXPECT_EQ(CallsOf(bare / "vlrgui"), (Calls{{scene}}));
    EXPECT_TRUE(Logged(CommandLine(bare / "vlrgui.exe", scene), XSI::siInfoMsg));
    EXPECT_TRUE(Logged("Starting " + (bare / "vlrgui").string() + " in place of " + (bare / "vlrgui.exe").string() +
                           ", which does not exist",
                       XSI::siInfoMsg));
}

struct FailedStart {
    const char* name;
    const char* content;  // of the executable; none for a missing one
    fs::perms permissions;
    const char* reason;
};

TEST_F(RendererLaunchTest, FailedStartIsReported) {
    const FailedStart cases[] = {
        {"missing", nullptr, fs::perms::none, "No such file or directory"},
        {"not executable", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write, "Permission denied"},
        {"not a program", "no program\n", fs::perms::owner_all, "Exec format error"},
    };
    for (const FailedStart& failed : cases) {
        SCOPED_TRACE(failed.name);
        XSI::host::ClearLog();
        const fs::path folder = temp_.Path() / failed.name;
        if (failed.content) {
            WriteFile(folder / "vlrgui.exe", failed.content);
            fs::permissions(folder / "vlrgui.exe", failed.permissions);
        }
        UseBinPath(folder);
        Press("render_vel");
        EXPECT_EQ(Messages(XSI::siErrorMsg), (std::vector<std::string>{"Cannot start renderer: " +
                                                                        (folder / "vlrgui.exe").string() + ": " +
                                                                        failed.reason}));
    }
}

}  // namespace
}  // namespace ostrake::testing
