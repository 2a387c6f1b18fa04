// What an export never writes over: anything but a regular file (a device, a FIFO, a socket),
// the files it reads, however their paths are given, and, for a scene's saved settings, any
// file outside the scene's folder and the working folder. A symbolic link is followed.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A socket file at `path`, left in place when the descriptor closes.
bool MakeSocket(const fs::path& path) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (descriptor < 0 || path.string().size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    const bool made = ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(descriptor);
    return made;
}

// A host scene of one mesh read from a mesh file, and a camera.
std::string MeshFileScene(const std::string& mesh, const std::string& file) {
    return R"({"hostScene": 1, "root": {"children": [
      {"name": ")" + mesh + R"(", "type": "polymsh", "geometry": {"file": ")" + file + R"("}},
      {"name": "Camera_Root", "type": "CameraRoot", "children": [
        {"name": "Camera", "type": "camera", "transform": {"translation": [0, 2, 10]}},
        {"name": "Camera_Interest", "type": "CameraInterest"}]}]}})";
}

class app_cli_protected : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = temp_ / "shot.scene.json";
        fs::copy_file(FixtureScene("quad_and_camera.scene.json"), scene_);
    }
    OstrakeRun Run(const std::vector<std::string>& arguments) { return RunOstrake(arguments, {temp_.Path()}); }
    // A scene file in the test's folder whose saved settings name `fileExport`.
    std::string SceneSaving(const std::string& name, const std::string& fileExport) {
        std::string text = ReadFile(FixtureScene("saved_settings.scene.json"));
        text.replace(text.find("saved.xml"), 9, fileExport);
        WriteFile(temp_.Path() / name, text);
        return temp_ / name;
    }

    TempFolder temp_;
    std::string scene_;
};

// An output path where something other than a regular file stands, itself or at the end of a
// link, is refused before anything is written, with the path and what stands there; it stays
// as it was, and no side file is made beside it.
TEST_F(app_cli_protected, OutputsThatAreNotFilesAreRefused) {
    ASSERT_EQ(::mkfifo((temp_ / "pipe").c_str(), 0600), 0);
    ASSERT_TRUE(MakeSocket(temp_.Path() / "socket"));
    fs::create_symlink(temp_.Path() / "pipe", temp_.Path() / "link.xml");
    const bool device = ::mknod((temp_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as root only
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    std::vector<Case> cases = {
        {{"export", "shot.scene.json", "-o", "pipe"}, "-o pipe: is a FIFO, not a file"},
        {{"export", "shot.scene.json", "-o", "socket"}, "-o socket: is a socket, not a file"},
        {{"export", "shot.scene.json", "-o", "link.xml"}, "-o link.xml: is a FIFO, not a file"},
        {{"export", "shot.scene.json", "--anim", "-o", "pipe"}, "-o pipe: is a FIFO, not a file"},
        {{"render", "shot.scene.json", "-o", "pipe"}, "-o pipe: is a FIFO, not a file"},
        {{"export", "shot.scene.json", "--set", "fileExport=" + (temp_ / "pipe")}, "--set fileExport=" + (temp_ / "pipe") + ": is a FIFO, not a file"},
        {{"export", SceneSaving("saving.scene.json", "pipe")}, "fileExport \"pipe\" saved in the scene: is a FIFO, not a file; give -o FILE"},
        {{"convert", "shot.scene.json", "-o", "pipe"}, "-o pipe: is a FIFO, not a file"},
        {{"preview", "shot.scene.json", "--material", "Scene_Material", "--export-only", "-o", "pipe"}, "-o pipe: is a FIFO, not a file"},
        {{"renderview", "--size", "4x4", "-o", "socket"}, "-o socket: is a socket, not a file"},
    };
    if (device) cases.push_back({{"export", "shot.scene.json", "-o", "null"}, "-o null: is a character device, not a file"});
    const std::set<std::string> before = FolderEntries(temp_.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const OstrakeRun run = Run(c.arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Has(run.err, "ostrake: " + c.message)) << run.err;
        EXPECT_EQ(FolderEntries(temp_.Path()), before);
        EXPECT_EQ(fs::status(temp_.Path() / "pipe").type(), fs::file_type::fifo);
        EXPECT_EQ(fs::status(temp_.Path() / "socket").type(), fs::file_type::socket);
        if (device) {
            EXPECT_EQ(fs::status(temp_.Path() / "null").type(), fs::file_type::character);
        }
    }
}

// A symbolic link names the file to write: that file is replaced in its own folder, with the
// side files beside it, and the link stays.
TEST_F(app_cli_protected, ALinkIsFollowedToTheFileItNames) {
    fs::create_directories(temp_.Path() / "real");
    WriteFile(temp_.Path() / "real/target.xml", "earlier");
    fs::create_symlink("real/target.xml", temp_.Path() / "link.xml");
    const OstrakeRun run = Run({"export", "shot.scene.json", "-o", "link.xml"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(temp_.Path() / "link.xml"));
    EXPECT_EQ(FolderEntries(temp_.Path() / "real"), (std::set<std::string>{"target.xml", "target_quad.obj", "target_quad.mtl"}));
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "link.xml"), "value=\"target_quad.obj\""));
    EXPECT_TRUE(Has(run.err, "Wrote real/target.xml: 1 shape, 2 side files")) << run.err;

    const OstrakeRun convert = Run({"convert", "shot.scene.json", "-o", "link.xml"});
    EXPECT_EQ(convert.exitStatus, 0) << convert.err;
    EXPECT_TRUE(fs::is_symlink(temp_.Path() / "link.xml"));
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "real/target.xml"), "\"hostScene\": 1")) << ReadFile(temp_.Path() / "real/target.xml");
}

// convert -o - and settings --html - write to standard output, and nothing to the folder.
TEST_F(app_cli_protected, ADashWritesToStandardOutput) {
    const OstrakeRun convert = Run({"convert", "shot.scene.json", "-o", "-"});
    EXPECT_EQ(convert.exitStatus, 0) << convert.err;
    EXPECT_TRUE(convert.out.starts_with("{")) << convert.out;
    EXPECT_TRUE(Has(convert.out, "\"hostScene\": 1"));
    const OstrakeRun page = Run({"settings", "--html", "-"});
    EXPECT_EQ(page.exitStatus, 0) << page.err;
    EXPECT_TRUE(Has(page.out, "<html")) << page.out.substr(0, 200);
    EXPECT_EQ(FolderEntries(temp_.Path()), std::set<std::string>{"shot.scene.json"});
}

// Whatever sets the path of a file that the export writes (-o, --set, the scene's saved
// settings), it is never the input scene itself, nor a file that the scene was read from.
TEST_F(app_cli_protected, NoOutputIsTheInputSceneOrAFileItWasReadFrom) {
    WriteFile(temp_.Path() / "cube.obj", "mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n");
    WriteFile(temp_.Path() / "cube.mtl", "newmtl red\nKd 1 0 0\n");
    WriteFile(temp_.Path() / "meshes.scene.json", MeshFileScene("cube", "cube.obj"));
    const std::string saving = SceneSaving("saving.scene.json", temp_ / "saving.scene.json");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"export", "shot.scene.json", "--set", "fileExport=shot.scene.json"},
         "--set fileExport=shot.scene.json: is the input scene itself; choose another output file"},
        {{"render", "shot.scene.json", "--set", "fileExport=./shot.scene.json"},
         "--set fileExport=./shot.scene.json: is the input scene itself; choose another output file"},
        {{"export", saving}, "fileExport \"" + saving + "\" saved in the scene: is the input scene itself; give -o FILE"},
        {{"preview", "shot.scene.json", "--material", "Scene_Material", "--export-only", "--set", "bmatPreviewExport=shot.scene.json"},
         "--set bmatPreviewExport=shot.scene.json: is the input scene itself; choose another output file"},
        {{"export", "meshes.scene.json", "-o", "cube.obj"}, "-o cube.obj: is a file that the scene was read from; choose another output file"},
        {{"export", "cube.obj", "-o", "cube.mtl"}, "-o cube.mtl: is a file that the scene was read from; choose another output file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const std::map<std::string, std::string> before = FolderContents(temp_.Path());
        const OstrakeRun run = Run(c.arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Has(run.err, "ostrake: " + c.message + "\n")) << run.err;
        EXPECT_EQ(FolderContents(temp_.Path()), before);
    }
}

// No side file replaces a file that the export reads: a model, the mesh file a scene names, a
// model's MTL. The side file takes the next name, export after export.
TEST_F(app_cli_protected, SideFilesNeverReplaceInputs) {
    WriteFile(temp_.Path() / "a_mesh.obj", "mtllib a_mesh.mtl\no mesh\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n");
    WriteFile(temp_.Path() / "a_mesh.mtl", "newmtl red\nKd 1 0 0\n");
    WriteFile(temp_.Path() / "out.scene.json", MeshFileScene("cube", "out_cube.obj"));
    WriteFile(temp_.Path() / "out_cube.obj", ReadFile(temp_.Path() / "a_mesh.obj"));
    const std::map<std::string, std::string> inputs = FolderContents(temp_.Path());
    struct Case {
        std::vector<std::string> arguments;
        std::string scene;
        std::string sideFile;
    };
    const std::vector<Case> cases = {
        {{"export", "a_mesh.obj", "-o", "a.xml"}, "a.xml", "a_mesh_2.obj"},
        {{"export", "out.scene.json", "-o", "out.xml"}, "out.xml", "out_cube_2.obj"},
        {{"export", "out.scene.json", "-o", "out.xml", "--set", "bplymesh=true"}, "out.xml", "out_cube_2.ply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        for (int time = 0; time < 2; ++time) {
            const OstrakeRun run = Run(c.arguments);
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_TRUE(Has(ReadFile(temp_.Path() / c.scene), "value=\"" + c.sideFile + "\"")) << ReadFile(temp_.Path() / c.scene);
            EXPECT_TRUE(fs::is_regular_file(temp_.Path() / c.sideFile));
            for (const auto& [name, bytes] : inputs) EXPECT_EQ(ReadFile(temp_.Path() / name), bytes) << name;
        }
    }
}

// Without -o, a path saved in a scene's settings is used only inside the scene file's folder or
// the working folder: a scene from elsewhere cannot make the command replace any file.
TEST_F(app_cli_protected, SavedPathsFromElsewhereAreRefused) {
    TempFolder elsewhere;
    WriteFile(elsewhere.Path() / "victim.xml", "keep");
    fs::create_directories(temp_.Path() / "scenes/deeper");
    struct Case {
        std::string saved;  // the scene's fileExport
        bool used;
    };
    const std::vector<Case> cases = {
        {elsewhere / "victim.xml", false},
        {"../" + fs::path(elsewhere.Path()).filename().string() + "/victim.xml", false},
        {"/tmp/../" + (elsewhere.Path().lexically_relative("/tmp") / "victim.xml").string(), false},
        {"here.xml", true},                           // in the working folder
        {temp_ / "scenes/deeper/out.xml", true},      // below the scene's folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        std::string text = ReadFile(FixtureScene("saved_settings.scene.json"));
        text.replace(text.find("saved.xml"), 9, c.saved);
        WriteFile(temp_.Path() / "scenes/from.scene.json", text);
        const OstrakeRun run = RunOstrake({"export", temp_ / "scenes/from.scene.json"}, {temp_.Path()});
        if (c.used) {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "ostrake: fileExport \"" + c.saved +
                               "\" saved in the scene lies outside the scene's folder and the working folder; "
                               "give -o FILE to write there\n");
        EXPECT_EQ(FolderEntries(elsewhere.Path()), std::set<std::string>{"victim.xml"});
        EXPECT_EQ(ReadFile(elsewhere.Path() / "victim.xml"), "keep");
        // Given on the command line, the same path is written.
        const OstrakeRun given = RunOstrake({"export", temp_ / "scenes/from.scene.json", "-o", elsewhere / "given.xml"}, {temp_.Path()});
        EXPECT_EQ(given.exitStatus, 0) << given.err;
        fs::remove(elsewhere.Path() / "given.xml");
        for (const char* side : {"given_quad.obj", "given_quad.mtl"}) fs::remove(elsewhere.Path() / side);
    }
}

}  // namespace
}  // namespace ostrake::testing
