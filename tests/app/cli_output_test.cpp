// Where the command line writes: -o into new folders and into existing ones, never over the
// input scene; outputs that cannot be written; scenes from standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A scene file and the OBJ and MTL side files of the fixtures' one mesh "quad" beside it.
std::set<std::string> SceneWithQuad(const std::string& stem) { return {stem + ".xml", stem + "_quad.obj", stem + "_quad.mtl"}; }

class app_cli_output : public ::testing::Test {
protected:
    // The fixture scene copied into the test's folder, so that -o can name places around it.
    void SetUp() override {
        scene_ = temp_ / "shot.scene.json";
        fs::copy_file(FixtureScene("quad_and_camera.scene.json"), scene_);
    }
    OstrakeRun Run(std::vector<std::string> arguments, RunOptions options = {}) {
        options.workingFolder = temp_.Path();
        return RunOstrake(arguments, options);
    }

    TempFolder temp_;
    std::string scene_;
};

// -o makes the folders it needs; a folder, existing or written with a final "/", gets the file
// named after the scene, its side files beside it (not in the folder above).
TEST_F(app_cli_output, OutputGoesIntoNewAndExistingFolders) {
    fs::create_directories(temp_.Path() / "existing");
    struct Case {
        std::string output;  // -o, relative to the working folder
        std::string folder;  // where the files are
    };
    const std::vector<Case> cases = {
        {"renders/deep/shot.xml", "renders/deep"},
        {"existing", "existing"},
        {"existing/", "existing"},
        {"fresh/", "fresh"},
        {"made/new/", "made/new"},
    };
    for (const Case& output : cases) {
        SCOPED_TRACE(output.output);
        const OstrakeRun run = Run({"export", scene_, "-o", output.output});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(FolderEntries(temp_.Path() / output.folder), SceneWithQuad("shot"));
        EXPECT_TRUE(std::regex_match(run.err, std::regex("Wrote " + output.folder + "/shot\\.xml: 1 shape, 2 side files, .*\n")))
            << run.err;
        fs::remove_all(temp_.Path() / output.folder);
        fs::create_directories(temp_.Path() / "existing");
    }
    EXPECT_EQ(FolderEntries(temp_.Path()), (std::set<std::string>{"shot.scene.json", "existing", "renders", "made"}));
}

// The name given to a folder's file comes from the scene: a model's name, the bundled sample's,
// "scene" for standard input; convert's is a host scene file.
TEST_F(app_cli_output, AFoldersFileIsNamedAfterTheScene) {
    WriteFile(temp_.Path() / "tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string written;
        std::optional<std::string> input;
    };
    const std::vector<Case> cases = {
        {{"export", "tri.obj", "-o", "out/"}, "out/tri.xml", std::nullopt},
        {{"export", "-o", "out/"}, "out/sample.xml", std::nullopt},
        {{"export", "-", "-o", "out/"}, "out/scene.xml", ReadFile(scene_)},
        {{"export", "shot.scene.json", "-o", "out/", "--anim"}, "out/shot.lxq", std::nullopt},
        {{"convert", "tri.obj", "-o", "out/"}, "out/tri.scene.json", std::nullopt},
        {{"convert", "shot.scene.json", "-o", "out/deeper/"}, "out/deeper/shot.scene.json", std::nullopt},
    };
    for (const Case& named : cases) {
        SCOPED_TRACE(::testing::PrintToString(named.arguments));
        RunOptions options;
        if (named.input) options.Input(*named.input);
        const OstrakeRun run = Run(named.arguments, options);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(fs::is_regular_file(temp_.Path() / named.written)) << run.err;
        EXPECT_TRUE(run.err.starts_with("Wrote " + named.written)) << run.err;
        fs::remove_all(temp_.Path() / "out");
    }
}

// An -o that would write over the input scene is refused before anything is loaded or written,
// however the path is spelt.
TEST_F(app_cli_output, OutputOverTheInputSceneIsRefused) {
    const std::string before = ReadFile(scene_);
    fs::create_directories(temp_.Path() / "sub");
    WriteFile(temp_.Path() / "cube.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    WriteFile(temp_.Path() / "cube.xml", "keep");
    const std::vector<std::vector<std::string>> cases = {
        {"export", scene_, "-o", scene_},
        {"export", "shot.scene.json", "-o", "sub/../shot.scene.json"},
        {"render", scene_, "-o", "./shot.scene.json"},
        {"export", "cube.obj", "-o", "cube.obj"},
        {"convert", "shot.scene.json", "-o", "shot.scene.json"},
        {"convert", "shot.scene.json", "-o", "."},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const OstrakeRun run = Run(arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(std::regex_search(run.err, std::regex("^ostrake: -o [^\n]+: ([^ ]+ )?is the input scene itself; choose another output file\n")))
            << run.err;
        EXPECT_EQ(ReadFile(scene_), before);
        EXPECT_EQ(FolderEntries(temp_.Path()), (std::set<std::string>{"shot.scene.json", "sub", "cube.obj", "cube.xml"}));
    }
}

// An output that cannot be written says which and why, exits with 1, and writes nothing.
TEST_F(app_cli_output, OutputsThatCannotBeWrittenAreReported) {
    WriteFile(temp_.Path() / "blocker", "a file, not a folder");
    fs::create_directories(temp_.Path() / "taken" / "shot_quad.obj");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"export", scene_, "-o", "blocker/out.xml"}, "ostrake: cannot make the folder blocker for blocker/out.xml: Not a directory\n"},
        {{"export", scene_, "-o", "blocker/deeper/out.xml"}, "ostrake: cannot make the folder blocker/deeper for blocker/deeper/out.xml: Not a directory\n"},
        {{"export", scene_, "-o", "taken/shot.xml"}, "ERROR: Cannot write file: "},
        {{"convert", scene_, "-o", "blocker/shot.scene.json"}, "ostrake: cannot make the folder blocker for blocker/shot.scene.json: Not a directory\n"},
        {{"renderview", "--size", "8x8", "-o", "blocker/frame.png"}, "ostrake: cannot make the folder blocker for blocker/frame.png: Not a directory\n"},
    };
    for (const Case& unwritable : cases) {
        SCOPED_TRACE(::testing::PrintToString(unwritable.arguments));
        const OstrakeRun run = Run(unwritable.arguments);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(Has(run.err, unwritable.message)) << run.err;
        EXPECT_FALSE(Has(run.err, "Wrote ")) << run.err;
        EXPECT_EQ(FolderEntries(temp_.Path()), (std::set<std::string>{"shot.scene.json", "blocker", "taken"}));
        EXPECT_EQ(FolderEntries(temp_.Path() / "taken"), std::set<std::string>{"shot_quad.obj"});
    }
}

// "-" reads a host scene file from standard input; what is wrong with it is said as for a
// file, naming standard input.
TEST_F(app_cli_output, SceneFromStandardInput) {
    const OstrakeRun run = Run({"export", "-", "-o", "piped.xml"}, RunOptions().Input(ReadFile(scene_)));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(FolderEntries(temp_.Path()), (std::set<std::string>{"shot.scene.json", "piped.xml", "piped_quad.obj", "piped_quad.mtl"}));
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "piped.xml"), "value=\"piped_quad.obj\"")) << ReadFile(temp_.Path() / "piped.xml");
    // --frame adds its framing camera to a scene from standard input as to a file.
    const OstrakeRun framed = Run({"export", "-", "--frame", "-o", "framed.xml"}, RunOptions().Input(ReadFile(scene_)));
    EXPECT_EQ(framed.exitStatus, 0) << framed.err;
    EXPECT_NE(ReadFile(temp_.Path() / "framed.xml"), ReadFile(temp_.Path() / "piped.xml"));  // seen through the framing camera

    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"export", "-", "-o", "bad.xml"}, "", "ostrake: standard input: "},
        {{"export", "-", "-o", "bad.xml"}, R"({"hostScene": 1, "root": {"children": [{"name": "q", "type": "null", "colour": 1}]}})",
         "ostrake: standard input: root.children[0].colour"},
        {{"settings", "-"}, "{ \"hostScene\": 1, ", "ostrake: standard input: "},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.input);
        const OstrakeRun failed = Run(broken.arguments, RunOptions().Input(broken.input));
        EXPECT_EQ(failed.exitStatus, 2);
        EXPECT_TRUE(failed.err.starts_with(broken.message)) << failed.err;
        EXPECT_FALSE(fs::exists(temp_.Path() / "bad.xml"));
    }
}

// A folder given as the scene is refused by name, as the scene file that it is not.
TEST_F(app_cli_output, AFolderAsTheSceneIsRefused) {
    for (const std::string command : {"export", "settings", "render", "preview", "convert"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments = {command, temp_.Path().string()};
        if (command == "preview") arguments.insert(arguments.end(), {"--material", "Wood"});
        if (command == "convert") arguments.insert(arguments.end(), {"-o", "out.scene.json"});
        const OstrakeRun run = Run(arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Has(run.err, "ostrake: " + temp_.Path().string() + ": is a folder, not a scene file or a model\n")) << run.err;
        EXPECT_EQ(FolderEntries(temp_.Path()), std::set<std::string>{"shot.scene.json"});
    }
}

}  // namespace
}  // namespace ostrake::testing
