// An export writes every file it makes, or none: a failure of any file leaves each file of an
// earlier export byte for byte, and no temporary file behind. The faults come from a test file
// system, so that they hold for root too.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "export/driver/export_driver.h"
#include "plugin/state/run_state.h"
#include "support/faulty_file_system.h"
#include "support/plugin_test.h"
#include "document/session.h"
#include "support/test_meshes.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"
#include "builder/scene_builder.h"
#include "xsi_x3dobject.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

class AllOrNothingTest : public PluginTest {
protected:
    // A scene of two meshes, the quad and the "late" quad, which ShowLate hides and shows.
    void BuildTwoMeshScene() {
        XSI::host::SceneBuilder scene;
        scene.SetMesh(scene.AddObject(scene.Root(), "quad", "polymsh"), QuadMesh());
        const XSI::host::ObjectId late = scene.AddObject(scene.Root(), "late", "polymsh");
        scene.SetMesh(late, QuadMesh());
        const XSI::host::ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
        scene.SetSRT(scene.AddObject(rig, "Camera", "camera"), {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
        scene.AddObject(rig, "Camera_Interest", "CameraInterest");
        late_ = scene.Ref(late);
        scene.Activate();
    }
    void ShowLate(bool shown) {
        XSI::Property(XSI::X3DObject(late_).GetProperties().GetItem("Visibility")).PutParameterValue("rendvis", shown);
    }

    XSI::CRef late_;
};

struct FaultCase {
    const char* label;
    std::function<void(const fs::path& folder, FaultyFileSystem& files)> inject;
    const char* reason;  // the end of the "Cannot write file" message
};

TEST_F(AllOrNothingTest, AFailureOfAnyFileKeepsTheEarlierExport) {
    const FaultCase cases[] = {
        {"disk full in the side file", [](const fs::path&, FaultyFileSystem& files) { files.FailWritesAfter(100); },
         "No space left on device"},
        {"disk full in the scene file",
         [](const fs::path& folder, FaultyFileSystem& files) {
             files.FailWritesAfter(static_cast<int64_t>(fs::file_size(folder / "scene_quad.obj") +
                                                        fs::file_size(folder / "scene_quad.mtl")) + 50);
         },
         "No space left on device"},
        {"side-file name taken by a folder",
         [](const fs::path& folder, FaultyFileSystem&) {
             fs::remove(folder / "scene_quad.mtl");
             fs::create_directory(folder / "scene_quad.mtl");
         },
         "Is a directory"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        XSI::host::SetInstallationPath(0, folder.Path().string());
        BuildMinimalScene();
        AddSettingsProperty();
        Set("fileExport", XSI::CString(folder / "scene.xml"));
        Press("export_vel");
        ASSERT_TRUE(State().sceneWritten);
        FaultyFileSystem files;
        c.inject(folder.Path(), files);
        const std::map<std::string, std::string> earlier = FolderContents(folder.Path());
        State().sceneFilePath = "the last export";
        XSI::host::ClearLog();

        EXPECT_EQ(ExportScene(XSI::kCurrentTimeMarker, files), ExportOutcome::Failed);
        EXPECT_EQ(FolderContents(folder.Path()), earlier);
        EXPECT_EQ(FolderEntries(folder.Path()).size(), earlier.size() + (fs::is_directory(folder / "scene_quad.mtl") ? 1 : 0));
        ASSERT_FALSE(Messages(2).empty());
        EXPECT_TRUE(Messages(2)[0].starts_with("Cannot write file: " + folder.Path().string()));
        EXPECT_TRUE(Messages(2)[0].ends_with(c.reason)) << Messages(2)[0];
        EXPECT_TRUE(Logged("Export failed: nothing was written", 4));
        EXPECT_EQ(State().sceneFilePath, "the last export");
    }
}

// A commit that fails at any one of its renames takes back every file it had put in place
// before it removes anything: the earlier export is then byte for byte as it was, and no
// temporary file stays. Every n fails the n-th rename or exchange of the commit, until the
// commit needs no more than n - 1; on a file system that cannot trade two files' places, the
// earlier files are moved aside first, and come back the same way.
TEST_F(AllOrNothingTest, ACommitThatFailsAtAnyRenameKeepsTheEarlierExport) {
    struct Case {
        const char* label;
        bool earlierExport;  // an earlier export of the quad alone stands in the folder
        bool cannotExchange;
    };
    const Case cases[] = {
        {"over an earlier export, one new side file", true, false},
        {"over an earlier export, moved aside", true, true},
        {"into an empty folder", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        BuildTwoMeshScene();
        AddSettingsProperty();
        Set("fileExport", XSI::CString(folder / "scene.xml"));
        Set("use_hidden_obj", false);
        if (c.earlierExport) {
            ShowLate(false);
            Press("export_vel");
            ASSERT_TRUE(State().sceneWritten);
        }
        ShowLate(true);
        Set("smooth_mesh", true);  // every file of the new export differs from the earlier one
        const std::map<std::string, std::string> earlier = FolderContents(folder.Path());
        int renames = 0;
        for (int n = 1; n < 20; ++n) {
            SCOPED_TRACE("rename " + std::to_string(n));
            FaultyFileSystem files;
            if (c.cannotExchange) files.CannotExchange();
            files.FailRename(n);
            XSI::host::ClearLog();
            if (ExportScene(XSI::kCurrentTimeMarker, files) == ExportOutcome::Written) {
                renames = n - 1;
                break;
            }
            EXPECT_EQ(FolderContents(folder.Path()), earlier);
            EXPECT_EQ(FolderEntries(folder.Path()).size(), earlier.size());
            EXPECT_EQ(Messages(2).size(), 1u) << ::testing::PrintToString(Messages(2));
            EXPECT_TRUE(Logged("Export failed: nothing was written", 4));
        }
        // Five files (the scene file, two OBJ and two MTL files), each renamed or exchanged once.
        EXPECT_EQ(renames, c.cannotExchange ? 5 + 3 : 5);
        EXPECT_EQ(FolderEntries(folder.Path()).size(), 5u);
        EXPECT_NE(ReadFile(folder / "scene_quad.obj").find("\nvn "), std::string::npos);
    }
}

// An export over an earlier one puts its own files in their places and leaves nothing else: a
// replaced file keeps its permissions, and a link in a file's place is followed: the file it
// names is replaced in its own folder, and the link stays.
TEST_F(AllOrNothingTest, AnExportReplacesTheEarlierFilesAndLeavesNothingBehind) {
    BuildMinimalScene();
    AddSettingsProperty();
    const auto exportInto = [&](const fs::path& folder) {
        Set("fileExport", XSI::CString(folder / "scene.xml"));
        Press("export_vel");
        ASSERT_TRUE(State().sceneWritten);
    };
    TempFolder earlier, fresh, elsewhere;
    exportInto(earlier.Path());
    const std::set<std::string> names = FolderEntries(earlier.Path());
    fs::permissions(earlier / "scene_quad.obj", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFile(elsewhere / "linked.mtl", "keep");
    fs::remove(earlier / "scene_quad.mtl");
    fs::create_symlink(elsewhere / "linked.mtl", earlier / "scene_quad.mtl");

    Set("smooth_mesh", true);
    exportInto(earlier.Path());
    exportInto(fresh.Path());
    EXPECT_EQ(FolderEntries(earlier.Path()), names);
    for (const std::string& name : names) {
        if (name == "scene.xml") continue;  // names its own folder's files
        EXPECT_EQ(ReadFile(earlier / name), ReadFile(fresh / name)) << name;
    }
    EXPECT_NE(ReadFile(earlier / "scene_quad.obj").find("\nvn "), std::string::npos);
    EXPECT_EQ(fs::status(earlier / "scene_quad.obj").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(earlier / "scene_quad.mtl"));
    EXPECT_EQ(ReadFile(elsewhere / "linked.mtl"), ReadFile(fresh / "scene_quad.mtl"));
    EXPECT_EQ(FolderEntries(elsewhere.Path()), std::set<std::string>{"linked.mtl"});
}

// Each frame is all or nothing: the frames before a failure stay, the export stops there, and
// the queue lists exactly them.
TEST_F(AllOrNothingTest, AnAnimationKeepsTheFramesBeforeAFailure) {
    BuildMinimalScene();
    XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    playControl.PutParameterValue("In", 1.0);
    playControl.PutParameterValue("Out", 5.0);
    AddSettingsProperty();
    fs::create_directory(temp_.Path() / "scene_3.xml");  // frame 3's file cannot be written
    Press("export_ani");
    EXPECT_TRUE(fs::exists(temp_ / "scene_2.xml"));
    EXPECT_TRUE(fs::exists(temp_ / "scene_1_quad.obj"));  // the quad stands still: frame 2 names frame 1's file
    EXPECT_NE(ReadFile(temp_ / "scene_2.xml").find("value=\"scene_1_quad.obj\""), std::string::npos);
    EXPECT_FALSE(fs::exists(temp_ / "scene_3_quad.obj"));
    EXPECT_FALSE(fs::exists(temp_ / "scene_4.xml"));
    EXPECT_EQ(ReadFile(temp_ / "scene.lxq"), "scene_1.xml\nscene_2.xml\n");
    EXPECT_EQ(Messages(2), std::vector<std::string>{"Cannot write file: " + (temp_ / "scene_3.xml") + ": Is a directory"});
}

}  // namespace
}  // namespace ostrake::testing
