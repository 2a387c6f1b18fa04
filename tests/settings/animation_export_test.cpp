#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "plugin/state/run_state.h"
#include "builder/scene_builder.h"
#include "support/plugin_test.h"
#include "support/test_meshes.h"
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

// The play range is inclusive: In and Out are both exported, in steps of bframestep.
TEST_F(AnimationExportTest, ExportsEveryStepFromInToOutAndQueuesBareNames) {
    struct RangeCase {
        double in, out;
        int step;
        std::vector<int> frames;
    };
    const RangeCase cases[] = {
        {1, 30, 1, {}},  // filled below: 1 to 30
        {1, 100, 10, {1, 11, 21, 31, 41, 51, 61, 71, 81, 91}},
        {1, 91, 10, {1, 11, 21, 31, 41, 51, 61, 71, 81, 91}},
        {5, 5, 1, {5}},
        {-2, 0, 1, {-2, -1, 0}},
    };
    for (RangeCase c : cases) {
        if (c.frames.empty()) {
            for (int frame = 1; frame <= 30; ++frame) c.frames.push_back(frame);
        }
        const std::string label = std::to_string(static_cast<int>(c.in)) + " to " + std::to_string(static_cast<int>(c.out));
        for (const auto& entry : fs::directory_iterator(temp_.Path())) fs::remove_all(entry.path());
        SetUpScene(c.in, c.out);
        Set("bframestep", c.step);
        Press("export_ani");
        std::string expectedQueue;
        for (int frame : c.frames) {
            EXPECT_TRUE(fs::exists(temp_ / ("scene_" + std::to_string(frame) + ".xml"))) << label << ": " << frame;
            expectedQueue += "scene_" + std::to_string(frame) + ".xml\n";
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(temp_.Path()), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(c.frames.size()) + 3)  // a scene per frame; OBJ and MTL once; the queue
            << label;
        EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), expectedQueue) << label;
        EXPECT_EQ(State().queueFilePath, temp_ / "scene.lxq");
        EXPECT_EQ(State().sceneFilePath, temp_ / ("scene_" + std::to_string(c.frames.back()) + ".xml")) << label;
        EXPECT_TRUE(Messages(XSI::siWarningMsg).empty()) << label;
    }
}

// In after Out: no frame file, no queue file, one warning; "Render anim" renders nothing,
// not even a file of an earlier export.
TEST_F(AnimationExportTest, InAfterOutExportsNothingAndWarnsOnce) {
    SetUpScene(7, 3);
    Press("export_vel");
    ASSERT_TRUE(fs::exists(temp_ / "scene.xml"));
    XSI::host::ClearLog();
    for (const char* button : {"export_ani", "render_ani"}) {
        Press(button);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Play range In > Out: nothing to export"}) << button;
        EXPECT_EQ(Messages(XSI::siWarningMsg).size(), 1u) << button;
        XSI::host::ClearLog();
    }
    // The single export's files, and a queue file that lists no frame.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp_.Path()), fs::directory_iterator()), 4);
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "");
    EXPECT_EQ(State().sceneFilePath, temp_ / "scene.xml");
}

// An export of no frames replaces the queue file of an earlier one, which listed frames that
// this export did not write.
TEST_F(AnimationExportTest, AnEmptyRangeReplacesAnEarlierQueue) {
    SetUpScene(1, 2);
    Press("export_ani");
    ASSERT_EQ(ReadFile(temp_ / "scene.lxq"), "scene_1.xml\nscene_2.xml\n");
    XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    playControl.PutParameterValue("In", 7.0);
    playControl.PutParameterValue("Out", 3.0);
    Press("export_ani");
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "");
}

// A range that ends at the largest frame ends: the frame counts past it without wrapping.
TEST_F(AnimationExportTest, RangeEndingAtTheLargestFrameEnds) {
    SetUpScene(2147483646.0, 2147483647.0);
    Set("bframestep", 100);
    Press("export_ani");
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "scene_2147483646.xml\n");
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
        // A "\\" is part of a file name on this platform; the queue names the file written.
        {"x\\y", "x\\y_3.xml", "x\\y.lxq"},
    };
    for (const FrameNaming& c : cases) {
        SetUpScene(3, 3);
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
    EXPECT_TRUE(Logged(" PLAY FRAME: 3", 8));
    EXPECT_FALSE(Logged(" PLAY FRAME: 4"));
}

// A refused frame adds no line; the queue is written with the others.
TEST_F(AnimationExportTest, RefusedFramesAreLeftOutOfTheQueue) {
    AddSettingsProperty();  // an empty scene: every frame is refused
    XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    playControl.PutParameterValue("Out", 4.0);
    Press("export_ani");
    EXPECT_EQ(CountLogged("Any objects. Check a visible objects in scene or switch ON 'Export hidden items..' in GUI", 1), 4);
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "");
}

TEST_F(AnimationExportTest, FrameStepBelowOneCountsAsOne) {
    SetUpScene(1, 4);
    Set("bframestep", 0);
    Press("export_ani");
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "scene_1.xml\nscene_2.xml\nscene_3.xml\nscene_4.xml\n");
    EXPECT_EQ(CountLogged("Frame step 0 is below 1; the animation export steps by 1", 4), 1);
}

TEST_F(AnimationExportTest, EmptyFileNameWritesNoQueueFile) {
    SetUpScene(1, 3);
    Set("fileExport", XSI::CString(""));
    const fs::path working = fs::current_path();
    fs::current_path(temp_.Path());
    Press("export_ani");
    fs::current_path(working);
    EXPECT_EQ(CountLogged("Filename is empty", 1), 3);
    EXPECT_FALSE(fs::exists(temp_ / ".lxq"));
    EXPECT_TRUE(State().queueFilePath.empty());
}

// A frame that fails ends the export, and one message says what the frames before wrote and what
// is left of the range: the files of an earlier export, or nothing. The queue lists the frames
// that this export wrote.
TEST_F(AnimationExportTest, AFailedFrameSaysWhatWasWritten) {
    struct Case {
        double in, out;
        int step;
        int failing;       // the frame whose scene file is a folder
        bool earlier;      // an earlier export of the whole range stands in the folder
        const char* message;
        const char* queue;
    };
    const Case cases[] = {
        {1, 5, 1, 3, false, "Export failed at frame 3: frames 1\u20132 written; frames 3\u20135 are not written",
         "scene_1.xml\nscene_2.xml\n"},
        {1, 5, 1, 3, true, "Export failed at frame 3: frames 1\u20132 written; frames 3\u20135 are left from the earlier export",
         "scene_1.xml\nscene_2.xml\n"},
        {1, 5, 1, 1, false, "Export failed at frame 1: no frame written; frames 1\u20135 are not written", ""},
        {1, 5, 1, 5, true, "Export failed at frame 5: frames 1\u20134 written; frame 5 is not written",
         "scene_1.xml\nscene_2.xml\nscene_3.xml\nscene_4.xml\n"},
        {1, 6, 2, 3, false, "Export failed at frame 3: frame 1 written; frames 3\u20135 are not written", "scene_1.xml\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (const auto& entry : fs::directory_iterator(temp_.Path())) fs::remove_all(entry.path());
        SetUpScene(c.in, c.out);
        Set("bframestep", c.step);
        if (c.earlier) Press("export_ani");
        const std::string failing = "scene_" + std::to_string(c.failing) + ".xml";
        fs::remove(temp_.Path() / failing);
        fs::create_directory(temp_.Path() / failing);
        XSI::host::ClearLog();
        Press("export_ani");
        EXPECT_EQ(Messages(2), std::vector<std::string>{"Cannot write file: " + (temp_ / failing) + ": Is a directory"});
        EXPECT_EQ(Messages(4), std::vector<std::string>{c.message});
        EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), c.queue);
    }
}

// A warning that every frame says is said once, when the frames are done, with the count of the
// frames that said it.
TEST_F(AnimationExportTest, AWarningOfEveryFrameIsSaidOnceWithTheFrameCount) {
    XSI::host::SceneBuilder scene;
    const XSI::host::ObjectId quad = scene.AddObject(scene.Root(), "quad", "polymsh");
    scene.SetMesh(quad, QuadMesh());
    const XSI::host::ObjectId material = scene.AddMaterial("Wood");
    const XSI::host::ObjectId diffuse = scene.AddShader(material, "Diffuse", "Velorin.vel_diffuse.1.0");
    const XSI::host::ObjectId image = scene.AddShader(diffuse, "Image", "Softimage.txt2d-image-explicit.1.0", true);
    scene.SetImageClip(image, temp_ / "missing.png");
    scene.ConnectPort(diffuse, "reflectance", image);
    scene.AssignMaterial(quad, material);
    const XSI::host::ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
    scene.SetSRT(scene.AddObject(rig, "Camera", "camera"), {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
    scene.AddObject(rig, "Camera_Interest", "CameraInterest");
    scene.SetPlayControl(1, 3, 1);
    scene.Activate();
    AddSettingsProperty();
    Set("bframestep", 0);
    Press("export_ani");
    EXPECT_EQ(Messages(4), (std::vector<std::string>{"File not found: " + (temp_ / "missing.png") + " (on 3 frames)",
                                                     "Frame step 0 is below 1; the animation export steps by 1"}));
    Press("export_vel");
    EXPECT_EQ(CountLogged("File not found: " + (temp_ / "missing.png"), 4), 1);  // a single export says it at once
}

TEST_F(AnimationExportTest, SingleExportsDoNotAddToTheQueue) {
    SetUpScene(1, 1);
    Press("export_ani");
    Press("export_vel");
    EXPECT_EQ(State().queueText, "scene_1.xml\n");
    EXPECT_EQ(State().sceneFilePath, temp_ / "scene.xml");
}

}  // namespace
}  // namespace ostrake::testing
