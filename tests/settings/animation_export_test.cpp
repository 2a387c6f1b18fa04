#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/run_state.h"
#include "support/plugin_test.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

class AnimationExportTest : public PluginTest {
protected:
    // The minimal scene with a play range, and the settings property on it.
    void SetUpScene(double in, double out) {
        BuildMinimalScene();
        XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
        playControl.PutParameterValue("In", in);
        playControl.PutParameterValue("Out", out);
        AddSettingsProperty();
    }
};

TEST_F(AnimationExportTest, ExportsEveryStepBeforeTheEndFrameAndQueuesBareNames) {
    SetUpScene(1, 100);
    Set("bframestep", 10);
    Press("export_ani");
    std::string expectedQueue;
    for (int frame = 1; frame <= 91; frame += 10) {
        EXPECT_TRUE(fs::exists(temp_ / ("scene_" + std::to_string(frame) + ".xml"))) << frame;
        expectedQueue += "scene_" + std::to_string(frame) + ".xml\n";
    }
    EXPECT_FALSE(fs::exists(temp_ / "scene_101.xml"));
    EXPECT_FALSE(fs::exists(temp_ / "scene.xml"));
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), expectedQueue);
    EXPECT_EQ(State().queueFilePath, temp_ / "scene.lxq");
    EXPECT_EQ(State().sceneFilePath, temp_ / "scene_91.xml");
}

TEST_F(AnimationExportTest, EmptyRangeWritesAnEmptyQueue) {
    SetUpScene(5, 5);
    Press("export_ani");
    EXPECT_TRUE(fs::exists(temp_ / "scene.lxq"));
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "");
    EXPECT_FALSE(fs::exists(temp_ / "scene_5.xml"));
}

struct FrameNaming {
    const char* fileExport;  // inside the test folder
    const char* firstFrameFile;
    const char* queueFile;
};

// Only a "." of the file name starts its extension.
TEST_F(AnimationExportTest, FrameAndQueueNamesCutOnlyTheFileNamesExtension) {
    const FrameNaming cases[] = {
        {"shot.final.xml", "shot.final_3.xml", "shot.final.lxq"},
        {"out.d/scene", "out.d/scene_3.xml", "out.d/scene.lxq"},
        {"plain", "plain_3.xml", "plain.lxq"},
    };
    for (const FrameNaming& c : cases) {
        SetUpScene(3, 4);
        fs::create_directories(temp_.Path() / "out.d");
        Set("fileExport", XSI::CString(temp_ / c.fileExport));
        Press("export_ani");
        EXPECT_TRUE(fs::exists(temp_ / c.firstFrameFile)) << c.fileExport;
        EXPECT_EQ(ReadFile(temp_ / c.queueFile), std::string(fs::path(c.firstFrameFile).filename()) + "\n")
            << c.fileExport;
    }
}

TEST_F(AnimationExportTest, PlayFrameMessagesOnlyInDebugMode) {
    SetUpScene(1, 3);
    Press("export_ani");
    EXPECT_FALSE(Logged(" PLAY FRAME: 1"));
    Set("loglevel", true);
    Press("export_ani");
    EXPECT_TRUE(Logged(" PLAY FRAME: 1", 8));
    EXPECT_TRUE(Logged(" PLAY FRAME: 2", 8));
    EXPECT_FALSE(Logged(" PLAY FRAME: 3"));
}

// A refused frame adds no line; the queue is written with the others.
TEST_F(AnimationExportTest, RefusedFramesAreLeftOutOfTheQueue) {
    AddSettingsProperty();  // an empty scene: every frame is refused
    XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    playControl.PutParameterValue("Out", 4.0);
    Press("export_ani");
    EXPECT_EQ(CountLogged("Any objects. Check a visible objects in scene or switch ON 'Export hidden items..' in GUI", 1), 3);
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "");
}

TEST_F(AnimationExportTest, FrameStepBelowOneCountsAsOne) {
    SetUpScene(1, 4);
    Set("bframestep", 0);
    Press("export_ani");
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "scene_1.xml\nscene_2.xml\nscene_3.xml\n");
    EXPECT_EQ(CountLogged("Frame step 0 is below 1; the animation export steps by 1", 4), 1);
}

TEST_F(AnimationExportTest, EmptyFileNameWritesNoQueueFile) {
    SetUpScene(1, 3);
    Set("fileExport", XSI::CString(""));
    const fs::path working = fs::current_path();
    fs::current_path(temp_.Path());
    Press("export_ani");
    fs::current_path(working);
    EXPECT_EQ(CountLogged("Filename is empty", 1), 2);
    EXPECT_FALSE(fs::exists(temp_ / ".lxq"));
    EXPECT_TRUE(State().queueFilePath.empty());
}

TEST_F(AnimationExportTest, SingleExportsDoNotAddToTheQueue) {
    SetUpScene(1, 2);
    Press("export_ani");
    Press("export_vel");
    EXPECT_EQ(State().queueText, "scene_1.xml\n");
    EXPECT_EQ(State().sceneFilePath, temp_ / "scene.xml");
}

}  // namespace
}  // namespace ostrake::testing
