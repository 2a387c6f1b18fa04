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

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

class AllOrNothingTest : public PluginTest {};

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

// An export over an earlier one puts its own files in their places and leaves nothing else: a
// replaced file keeps its permissions, and a link in a file's place is replaced, not followed.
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
    EXPECT_FALSE(fs::is_symlink(earlier / "scene_quad.mtl"));
    EXPECT_EQ(ReadFile(elsewhere / "linked.mtl"), "keep");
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
