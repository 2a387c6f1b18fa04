#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "export/driver/export_driver.h"
#include "export/common/file_output.h"
#include "plugin/state/run_state.h"
#include "document/progress_state.h"
#include "support/plugin_test.h"
#include "support/test_meshes.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<scene version=\"0.4.0\">\n"
    "\n"
    "<!--\n"
    "# Created by Ostrake; Velorin Exporter for Autodesk Softimage. \n"
    " --> \n";

const char* const kNoObjects =
    "Any objects. Check a visible objects in scene or switch ON 'Export hidden items..' in GUI";
const char* const kNoCamera = "Any camera! Check a visible cameras in scene or switch ON 'export hidden cameras'";

class ExportDriverTest : public PluginTest {};

// The names that the scene file and the MTL reference give are those of the files written, also
// where the output name holds a "\\", which is part of a file name on this platform.
TEST_F(ExportDriverTest, TheSceneNamesTheFilesWrittenWhateverTheirName) {
    BuildMinimalScene();
    AddSettingsProperty();
    for (const char* name : {"plain.xml", "a\\b.xml", "c\\d\\e.xml"}) {
        SCOPED_TRACE(name);
        Set("fileExport", XSI::CString(temp_ / name));
        Press("export_vel");
        const std::string scene = ReadFile(temp_ / name);
        const size_t at = scene.find("name=\"filename\" value=\"");
        ASSERT_NE(at, std::string::npos);
        const size_t start = at + std::string("name=\"filename\" value=\"").size();
        const std::string sideFile = scene.substr(start, scene.find('"', start) - start);
        EXPECT_EQ(sideFile.rfind(fs::path(name).stem().string() + "_", 0), 0u) << sideFile;
        ASSERT_TRUE(fs::exists(temp_ / sideFile)) << sideFile;
        const std::string obj = ReadFile(temp_ / sideFile);
        const size_t mtllib = obj.find("mtllib ");
        ASSERT_NE(mtllib, std::string::npos);
        const std::string mtl = obj.substr(mtllib + 7, obj.find('\n', mtllib) - mtllib - 7);
        EXPECT_TRUE(fs::exists(temp_ / mtl)) << mtl;
    }
}

struct RefusalCase {
    const char* label;
    bool mesh, surface, camera, emptyFileName;
    const char* message;  // nullptr: the export goes through
};

TEST_F(ExportDriverTest, RefusesWithoutFileNameObjectsOrCamera) {
    const RefusalCase cases[] = {
        {"no file name", true, false, true, true, "Filename is empty"},
        {"no object", false, false, true, false, kNoObjects},
        {"no camera", true, false, false, false, kNoCamera},
        {"surface only", false, true, true, false, nullptr},
    };
    for (const RefusalCase& c : cases) {
        SceneBuilder scene;
        if (c.mesh) scene.AddObject(scene.Root(), "mesh", "polymsh");
        if (c.surface) scene.AddObject(scene.Root(), "surface", "surfmsh");
        if (c.camera) scene.AddObject(scene.Root(), "camera", "camera");
        scene.Activate();
        ResetRunState();
        XSI::host::ResetProgress();
        AddSettingsProperty();
        fs::remove(temp_ / "scene.xml");
        if (c.emptyFileName) Set("fileExport", XSI::CString(""));
        XSI::host::ClearLog();
        Press("export_vel");
        if (c.message) {
            EXPECT_EQ(Messages(1), std::vector<std::string>{c.message}) << c.label;
            EXPECT_FALSE(fs::exists(temp_ / "scene.xml")) << c.label;
            EXPECT_EQ(XSI::host::Progress().timesShown, 0) << c.label;
            EXPECT_FALSE(State().sceneWritten) << c.label;
        } else {
            EXPECT_TRUE(Messages(1).empty()) << c.label;
            EXPECT_TRUE(fs::exists(temp_ / "scene.xml")) << c.label;
        }
    }
}

TEST_F(ExportDriverTest, WritesExactlyTheFileNamedHeaderFirstClosingTagLast) {
    BuildMinimalScene();
    AddSettingsProperty();
    Set("fileExport", XSI::CString(temp_ / "shot.take.velorin"));
    Press("export_vel");
    const std::string written = ReadFile(temp_ / "shot.take.velorin");
    EXPECT_EQ(written.substr(0, std::string(kHeader).size()), kHeader);
    EXPECT_TRUE(written.ends_with("\n</scene>")) << written;
    // The scene file and the quad's side files, named from the stem "shot.take"; no temporary
    // file left behind.
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(temp_.Path())) files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"shot.take.velorin", "shot.take_quad.obj", "shot.take_quad.mtl"}));
    EXPECT_TRUE(State().sceneWritten);
    EXPECT_EQ(State().sceneFilePath, temp_ / "shot.take.velorin");
}

TEST_F(ExportDriverTest, ShowsTheProgressBarOverEveryItemAndHidesIt) {
    BuildMinimalScene();  // quad, rig, rig camera, interest: 4 items
    AddSettingsProperty();
    Press("export_vel");
    const XSI::host::ProgressState& bar = XSI::host::Progress();
    EXPECT_EQ(bar.timesShown, 1);
    EXPECT_EQ(bar.maximum, 4);
    EXPECT_EQ(bar.caption, "Exporting Scene data..");
    EXPECT_TRUE(bar.cancelEnabled);
    EXPECT_FALSE(bar.visible);
    EXPECT_EQ(bar.value, 2);  // one camera, one mesh
}

// Cancel ends the loop in progress at once and the export with it: nothing is written, an
// earlier export's files stay byte for byte, and no temporary file is left.
TEST_F(ExportDriverTest, CancelWritesNothingAndKeepsTheEarlierExport) {
    SceneBuilder scene;
    for (const char* name : {"cam1", "cam2", "cam3"}) scene.AddObject(scene.Root(), name, "camera");
    for (const char* name : {"m1", "m2", "m3"}) scene.SetMesh(scene.AddObject(scene.Root(), name, "polymsh"), QuadMesh());
    scene.Activate();
    AddSettingsProperty();
    Press("export_vel");
    const std::map<std::string, std::string> earlier = FolderContents(temp_.Path());
    ASSERT_EQ(earlier.size(), 7u);  // the scene file, three OBJ and three MTL files
    State().sceneFilePath = "the last export";

    XSI::host::ResetProgress();
    XSI::host::PressCancelAfter(4);  // during the meshes, after the first was written
    XSI::host::ClearLog();
    Press("export_vel");
    EXPECT_EQ(XSI::host::Progress().value, 4);
    EXPECT_FALSE(XSI::host::Progress().visible);
    EXPECT_EQ(FolderContents(temp_.Path()), earlier);
    EXPECT_EQ(Messages(4), (std::vector<std::string>{"3 cameras: the last, cam3, is written (--camera chooses another)",
                                                     "Export cancelled: nothing was written"}));
    EXPECT_EQ(State().sceneFilePath, "the last export");
}

TEST_F(ExportDriverTest, FrameExportNamesTheFrameFile) {
    BuildMinimalScene();
    AddSettingsProperty();
    Set("fileExport", XSI::CString(temp_ / "room.xml"));
    ExportScene(12.0);
    EXPECT_TRUE(fs::exists(temp_ / "room_12.xml"));
    EXPECT_EQ(State().sceneFilePath, temp_ / "room_12.xml");
    EXPECT_TRUE(State().queueText.empty());  // not an animation export
    Set("loglevel", true);
    ExportScene(2.5);
    EXPECT_TRUE(fs::exists(temp_ / "room_2.5.xml"));
    EXPECT_TRUE(Logged("[DEBUG]: ftime is: 2.5", 8));
    EXPECT_TRUE(Logged("[DEBUG]: Open files for write data " + (temp_ / "room_2.5.xml"), 8));
}

// A direct call with a frame reads the scene at that frame, whoever calls: the camera, the mesh
// and its side file move with their keys, not with the play control's current frame.
TEST_F(ExportDriverTest, DirectFrameExportReadsTheSceneAtThatFrame) {
    SceneBuilder scene;
    const ObjectId quad = scene.AddObject(scene.Root(), "quad", "polymsh");
    scene.SetMesh(quad, QuadMesh());
    XSI::host::LocalTransform moving;
    moving.translation[0].keys = {{1, 0}, {12, 5}};
    scene.SetTransform(quad, moving);
    const ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
    const ObjectId camera = scene.AddObject(rig, "Camera", "camera");
    scene.AddObject(rig, "Camera_Interest", "CameraInterest");
    XSI::host::LocalTransform rising;
    rising.translation[1].keys = {{1, 0}, {12, 3}};
    rising.translation[2] = 10.0;
    scene.SetTransform(camera, rising);
    scene.SetPlayControl(1, 24, 1);
    scene.Activate();
    AddSettingsProperty();
    Set("fileExport", XSI::CString(temp_ / "room.xml"));

    ExportScene(12.0);
    EXPECT_NE(ReadFile(temp_ / "room_12.xml").find("<lookAt origin=\"0, 3, 10\""), std::string::npos);
    EXPECT_NE(ReadFile(temp_ / "room_12_quad.obj").find("\nv 6 1 0\n"), std::string::npos);
    EXPECT_EQ(State().exportTime, 12.0);
}

// A file that cannot be written is reported; the last written path and flag stay as they were.
TEST_F(ExportDriverTest, UnwritableTargetIsReportedAndChangesNothing) {
    BuildMinimalScene();
    AddSettingsProperty();
    Press("export_vel");
    const std::string earlier = ReadFile(temp_ / "scene.xml");
    const std::string missing = temp_ / "no such folder/scene.xml";
    Set("fileExport", XSI::CString(missing));
    XSI::host::ClearLog();
    Press("export_vel");
    // The quad's side file fails first, then the scene file.
    EXPECT_EQ(Messages(2), (std::vector<std::string>{
                               "Cannot write file: " + (temp_ / "no such folder/scene_quad.obj") + ": No such file or directory",
                               "Cannot write file: " + missing + ": No such file or directory"}));
    EXPECT_EQ(State().sceneFilePath, temp_ / "scene.xml");
    EXPECT_TRUE(State().sceneWritten);
    EXPECT_EQ(ReadFile(temp_ / "scene.xml"), earlier);
    EXPECT_FALSE(XSI::host::Progress().visible);
}

TEST_F(ExportDriverTest, FailedFirstExportLeavesNothingWritten) {
    BuildMinimalScene();
    AddSettingsProperty();
    Set("fileExport", XSI::CString(temp_ / "missing/scene.xml"));
    Press("export_vel");
    EXPECT_FALSE(State().sceneWritten);
    EXPECT_TRUE(State().sceneFilePath.empty());
}

// An unfinished write never replaces the earlier file.
TEST_F(ExportDriverTest, AnUnfinishedFileLeavesTheEarlierOneIntact) {
    const std::string path = temp_ / "scene.xml";
    ASSERT_TRUE(WriteFileAtomically(path, "earlier"));
    {
        FileSystem system;
        AtomicFile file(path, system);
        ASSERT_TRUE(file.Open());
        file.Write("half of the new conte");
    }
    EXPECT_EQ(ReadFile(path), "earlier");
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(temp_.Path())) entries += entry.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

// A folder in the way of the scene file: one that is a regular file. Nothing is written.
TEST_F(ExportDriverTest, AFileWhereTheFolderShouldBeIsReported) {
    BuildMinimalScene();
    AddSettingsProperty();
    WriteFile(temp_.Path() / "renders", "not a folder");
    Set("fileExport", XSI::CString(temp_ / "renders/scene.xml"));
    Press("export_vel");
    EXPECT_EQ(Messages(2), (std::vector<std::string>{
                               "Cannot write file: " + (temp_ / "renders/scene_quad.obj") + ": Not a directory",
                               "Cannot write file: " + (temp_ / "renders/scene.xml") + ": Not a directory"}));
    EXPECT_FALSE(State().sceneWritten);
    EXPECT_EQ(ReadFile(temp_ / "renders"), "not a folder");
}

// A scene file of the caller's own (the renderer item's): written with its side files where the
// caller says, with the film's size it gives, at the time it gives; not an export of the user's,
// so fileExport's folder, the last export's path, sceneWritten and the queue stay as they were,
// whether it is written or fails.
TEST_F(ExportDriverTest, AnOwnSceneFileIsNoExportOfTheUsers) {
    BuildMinimalScene();
    AddSettingsProperty();
    Set("Width", 100);
    Set("Height", 100);
    Press("export_vel");
    const std::map<std::string, std::string> userFiles = FolderContents(temp_.Path());
    State().queueText = "room_1.xml\n";
    const TempFolder own;

    XSI::host::ClearLog();
    EXPECT_EQ(ExportSceneTo(3.0, {own / "render.xml", {320, 180}}), ExportOutcome::Written);
    const std::string scene = ReadFile(own.Path() / "render.xml");
    EXPECT_NE(scene.find("<integer name=\"width\" value=\"320\"/>"), std::string::npos) << scene;
    EXPECT_NE(scene.find("<integer name=\"height\" value=\"180\"/>"), std::string::npos) << scene;
    EXPECT_EQ(FolderEntries(own.Path()), (std::set<std::string>{"render.xml", "render_quad.obj", "render_quad.mtl"}));
    EXPECT_EQ(State().exportTime, 3.0);
    EXPECT_TRUE(Messages(2).empty());

    EXPECT_EQ(ExportSceneTo(3.0, {own / "missing/render.xml", {320, 180}}), ExportOutcome::Failed);
    EXPECT_FALSE(fs::exists(own.Path() / "missing"));

    EXPECT_EQ(FolderContents(temp_.Path()), userFiles);
    EXPECT_EQ(State().sceneFilePath, temp_ / "scene.xml");
    EXPECT_TRUE(State().sceneWritten);
    EXPECT_EQ(State().queueText, "room_1.xml\n");
}

}  // namespace
}  // namespace ostrake::testing
