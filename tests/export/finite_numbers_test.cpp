#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/plugin_test.h"
#include "support/test_meshes.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

class FiniteNumbersTest : public PluginTest {};

// A number that is not finite, as the number text writes it: "inf", "-inf", "nan", "-nan".
const std::regex kNotFinite(R"((^|[ ",])-?(inf|nan)($|[ ",K\n]))");

// A camera with a field of view of 1e308 (once "-nan") and a mesh scaled by 1e308 (once
// "v -inf 0 -inf"), beside a mesh and a light that are fine: no file of the export holds a
// number that is not finite, the mesh is left out with an error, and the rest is written.
TEST_F(FiniteNumbersTest, NoFileOfAnExportHoldsANumberThatIsNotFinite) {
    SceneBuilder scene;
    ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
    ObjectId camera = scene.AddObject(rig, "Camera", "camera");
    scene.AddObject(rig, "Camera_Interest", "CameraInterest");
    scene.SetSRT(camera, {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
    scene.SetParameter(camera, "fovtype", 1);
    scene.SetParameter(camera, "fov", 1e308);
    ObjectId huge = scene.AddObject(scene.Root(), "huge", "polymsh");
    scene.SetMesh(huge, CubeMesh());
    scene.SetSRT(huge, {1e308, 1e308, 1e308}, {0, 45, 0}, {0, 0, 0});
    ObjectId quad = scene.AddObject(scene.Root(), "quad", "polymsh");
    scene.SetMesh(quad, QuadMesh());
    ObjectId key = scene.AddObject(scene.Root(), "Key", "light");
    scene.AddShader(key, "Key_shader", "Softimage.soft_light.1.0");
    scene.Activate();
    AddSettingsProperty();
    Set("smooth_mesh", true);
    Press("export_vel");

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(temp_.Path())) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"scene.xml", "scene_quad.mtl", "scene_quad.obj"}));
    for (const std::string& file : files) {
        const std::string text = ReadFile(temp_ / file);
        EXPECT_FALSE(std::regex_search(text, kNotFinite)) << file << "\n" << text;
    }
    const std::string written = ReadFile(temp_ / "scene.xml");
    EXPECT_NE(written.find("<sensor "), std::string::npos);
    EXPECT_NE(written.find("<emitter type=\"point\">"), std::string::npos);
    EXPECT_NE(written.find("scene_quad.obj"), std::string::npos);
    EXPECT_EQ(written.find("scene_huge"), std::string::npos);
    EXPECT_EQ(Messages(XSI::siErrorMsg),
              std::vector<std::string>{
                  "Mesh huge is left out: a value of its transformation, geometry or parameters is not finite"});
    EXPECT_TRUE(Logged("Camera Camera_Root: field of view inf is not between 0 and 180 degrees; 179 is taken",
                       XSI::siWarningMsg));
}

// An instance whose placement is not finite is left out with an error; its group stays.
TEST_F(FiniteNumbersTest, AnInstanceWithANumberThatIsNotFiniteIsLeftOut) {
    SceneBuilder scene;
    scene.AddObject(scene.Root(), "Camera", "camera");
    const ObjectId stool = scene.AddObject(scene.Root(), "Stool", "#model");
    scene.SetMesh(scene.AddObject(stool, "seat", "polymsh"), QuadMesh());
    const ObjectId copy = scene.AddObject(scene.Root(), "Stool_far", "#model");
    scene.SetModel(copy, 2, stool);
    // Undoing the master's placement and then applying the instance's runs past the largest double.
    scene.SetSRT(stool, {1, 1, 1}, {0, 0, 0}, {-1e308, 0, 0});
    scene.SetSRT(copy, {1, 1, 1}, {0, 0, 0}, {1e308, 0, 0});
    scene.Activate();
    AddSettingsProperty();
    Press("export_vel");
    const std::string written = ReadFile(temp_ / "scene.xml");
    EXPECT_FALSE(std::regex_search(written, kNotFinite)) << written;
    EXPECT_NE(written.find("<shape type=\"shapegroup\" id=\"Stool\">"), std::string::npos);
    EXPECT_EQ(written.find("<shape type=\"instance\">"), std::string::npos);
    EXPECT_EQ(Messages(XSI::siErrorMsg),
              std::vector<std::string>{
                  "Instance Stool_far is left out: a value of its transformation, geometry or parameters is not finite"});
}

// Several cameras: the last is written, and the user is told which, once, as a warning.
TEST_F(FiniteNumbersTest, SeveralCamerasSayWhichIsWritten) {
    SceneBuilder scene;
    scene.SetMesh(scene.AddObject(scene.Root(), "quad", "polymsh"), QuadMesh());
    for (const char* name : {"Camera_A", "Camera_B", "Camera_C"}) scene.AddObject(scene.Root(), name, "camera");
    scene.Activate();
    AddSettingsProperty();
    Press("export_vel");
    EXPECT_EQ(CountLogged("3 cameras: the last, Camera_C, is written (--camera chooses another)", XSI::siWarningMsg), 1);
}

}  // namespace
}  // namespace ostrake::testing
