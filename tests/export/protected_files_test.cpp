// The plug-in writes only regular files of its own: a place where anything else stands (a
// folder, a FIFO, a socket) or a file that the export reads (the scene's own file, a file it was
// read from, a texture) is refused before anything is written, and a side file that would be
// one of the inputs takes the next name. The host says which files the scene was read from.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "builder/scene_builder.h"
#include "plugin/state/run_state.h"
#include "support/plugin_test.h"
#include "support/test_meshes.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

class ProtectedFilesTest : public PluginTest {
protected:
    // The quad with a textured material, and a camera, as if read from the scene file `scene`
    // and the mesh file `mesh` (neither is read: the host only lists them).
    void BuildSceneReadFrom(const fs::path& scene, const fs::path& mesh, const fs::path& texture) {
        XSI::host::SceneBuilder builder;
        const XSI::host::ObjectId quad = builder.AddObject(builder.Root(), "quad", "polymsh");
        builder.SetMesh(quad, QuadMesh());
        const XSI::host::ObjectId material = builder.AddMaterial("Wood");
        const XSI::host::ObjectId diffuse = builder.AddShader(material, "Diffuse", "Velorin.vel_diffuse.1.0");
        const XSI::host::ObjectId image = builder.AddShader(diffuse, "Image", "Softimage.txt2d-image-explicit.1.0", true);
        builder.SetImageClip(image, texture.string());
        builder.ConnectPort(diffuse, "reflectance", image);
        builder.AssignMaterial(quad, material);
        const XSI::host::ObjectId rig = builder.AddObject(builder.Root(), "Camera_Root", "CameraRoot");
        builder.SetSRT(builder.AddObject(rig, "Camera", "camera"), {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
        builder.AddObject(rig, "Camera_Interest", "CameraInterest");
        builder.SetSourcePath(scene.string());
        builder.AddExternalFile(mesh.string(), "Mesh");
        builder.Activate();
    }

    // The scene read from in.scene.json and cube.obj, its texture wood.png, all in the folder.
    void SetUp() override {
        PluginTest::SetUp();
        for (const char* input : {"in.scene.json", "cube.obj", "wood.png"}) WriteFile(temp_.Path() / input, input);
        BuildSceneReadFrom(temp_.Path() / "in.scene.json", temp_.Path() / "cube.obj", temp_.Path() / "wood.png");
        AddSettingsProperty();
    }
};

// Whatever names the scene file, a place that is not a regular file, or that holds one of the
// export's inputs, fails the export before any file is made: the log names the path and why.
TEST_F(ProtectedFilesTest, PlacesThatAreNotFilesOfTheExportAreRefused) {
    ASSERT_EQ(::mkfifo((temp_ / "pipe").c_str(), 0600), 0);
    fs::create_directories(temp_.Path() / "folder.xml");
    fs::create_symlink(temp_.Path() / "pipe", temp_.Path() / "link.xml");
    const std::map<std::string, std::string> cases = {
        {"pipe", "is a FIFO, not a file"},
        {"link.xml", "is a FIFO, not a file"},
        {"folder.xml", "Is a directory"},
        {"in.scene.json", "is the input scene itself"},
        {"cube.obj", "is a file that the export reads"},
        {"wood.png", "is a file that the export reads"},
    };
    const std::map<std::string, std::string> before = FolderContents(temp_.Path());
    const std::set<std::string> entries = FolderEntries(temp_.Path());
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        Set("fileExport", XSI::CString(temp_ / name));
        XSI::host::ClearLog();
        Press("export_vel");
        EXPECT_FALSE(State().sceneWritten);
        ASSERT_FALSE(Messages(2).empty());
        EXPECT_EQ(Messages(2)[0], "Cannot write file: " + (temp_ / name) + ": " + reason);
        EXPECT_TRUE(Logged("Export failed: nothing was written", 4));
        EXPECT_EQ(FolderContents(temp_.Path()), before);
        EXPECT_EQ(FolderEntries(temp_.Path()), entries);
        EXPECT_EQ(fs::status(temp_.Path() / "pipe").type(), fs::file_type::fifo);
    }
}

// The material preview's file, and an animation's frames and queue file, are files of the export
// too.
TEST_F(ProtectedFilesTest, ThePreviewAndTheQueueNeverReplaceAnInput) {
    Set("bmatPreview", XSI::CString("Wood"));
    Set("bmatPreviewExport", XSI::CString(temp_ / "in.scene.json"));
    Press("bExportPrev");
    EXPECT_EQ(Messages(2), std::vector<std::string>{"Cannot write file: " + (temp_ / "in.scene.json") + ": is the input scene itself"});
    EXPECT_EQ(ReadFile(temp_.Path() / "in.scene.json"), "in.scene.json");

    XSI::host::ClearLog();
    XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    playControl.PutParameterValue("Out", 2.0);
    fs::rename(temp_.Path() / "cube.obj", temp_.Path() / "cube.lxq");
    BuildSceneReadFrom(temp_.Path() / "in.scene.json", temp_.Path() / "cube.lxq", temp_.Path() / "wood.png");
    AddSettingsProperty();
    Set("fileExport", XSI::CString(temp_ / "cube.xml"));
    Press("export_ani");
    EXPECT_TRUE(fs::exists(temp_.Path() / "cube_2.xml"));
    EXPECT_EQ(Messages(2), std::vector<std::string>{"Cannot write file: " + (temp_ / "cube.lxq") + ": is a file that the export reads"});
    EXPECT_EQ(ReadFile(temp_.Path() / "cube.lxq"), "cube.obj");
}

// A side file whose name would be an input's (the scene's own file, a file it was read from, a
// texture) takes the next name, as a name that another mesh took does.
TEST_F(ProtectedFilesTest, ASideFileNeverTakesAnInputsName) {
    struct Case {
        const char* scene;
        const char* mesh;
        const char* texture;
        bool ply;
    };
    const Case cases[] = {
        {"in.scene.json", "scene_quad.obj", "wood.png", false},
        {"scene_quad.mtl", "cube.obj", "wood.png", false},
        {"in.scene.json", "cube.obj", "scene_quad.ply", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", " + c.mesh + ", " + c.texture);
        for (const char* input : {c.scene, c.mesh, c.texture}) WriteFile(temp_.Path() / input, input);
        BuildSceneReadFrom(temp_.Path() / c.scene, temp_.Path() / c.mesh, temp_.Path() / c.texture);
        AddSettingsProperty();
        Set("bplymesh", c.ply);
        Press("export_vel");
        ASSERT_TRUE(State().sceneWritten) << ::testing::PrintToString(Messages(2));
        const std::string scene = ReadFile(temp_.Path() / "scene.xml");
        EXPECT_NE(scene.find(c.ply ? "value=\"scene_quad_2.ply\"" : "value=\"scene_quad_2.obj\""), std::string::npos) << scene;
        for (const char* input : {c.scene, c.mesh, c.texture}) EXPECT_EQ(ReadFile(temp_.Path() / input), input) << input;
    }
}

}  // namespace
}  // namespace ostrake::testing
