#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>

#include "materials/material_export.h"
#include "materials/material_fixture.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
#include "stand_in_renderer.h"
#include "support/test_meshes.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::string>>;

// A scene with a camera and two used materials, the plug-in's resources installed in the
// add-on folder, and stand-in renderers.
class MaterialPreviewTest : public MaterialTest {
protected:
    void SetUp() override {
        MaterialTest::SetUp();
        // Copies the contents of resources, not the folder itself, so
        // resources/Velorin/resources/preview.xml lands at addons/Velorin/resources/preview.xml.
        fs::copy(fs::path(OSTRAKE_SOURCE_DIR) / "resources", addons_, fs::copy_options::recursive);
        // Read before a button is pressed, so that later checks can tell an untouched file from a
        // rewritten one.
        shippedPreview_ = ReadFile(PreviewFile());
        WriteStandInRenderer(bin_ / "vlrgui.exe");
        WriteStandInRenderer(bin_ / "velorin.exe");

        Shader(UsedMaterial("Clay"), "Diffuse", "vel_diffuse");
        Shader(UsedMaterial("Gloss"), "Plastic", "vel_plastic");
        XSI::host::ObjectId quad = scene_.AddObject(scene_.Root(), "quad", "polymsh");
        scene_.SetMesh(quad, QuadMesh());
        XSI::host::ObjectId rig = scene_.AddObject(scene_.Root(), "Camera_Root", "CameraRoot");
        scene_.SetSRT(scene_.AddObject(rig, "Camera", "camera"), {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
        scene_.AddObject(rig, "Camera_Interest", "CameraInterest");
        scene_.Activate();

        AddSettingsProperty();
        Set("binPath", XSI::CValue(XSI::CString(bin_.string())));
        Set("bmatPreview", XSI::CValue("Clay"));
    }
    void TearDown() override {
        EXPECT_TRUE(NoChildProcessesRemain());
        MaterialTest::TearDown();
    }

    fs::path PreviewFile() const { return addons_ / "Velorin/resources/preview.xml"; }
    fs::path PreviewScene() const { return addons_ / "Velorin/resources/matpreview.xml"; }
    // The preview file as a preview of the material writes it.
    std::string PreviewOf(const std::string& material) {
        // The run state is shared with the plug-in, so the mode is put back for the presses that
        // follow. The bmatPreview setting is not: it keeps the given name after the call.
        const bool previewMode = State().previewMode;
        State().previewMode = true;
        Settings().bmatPreview = XSI::CString(material);
        const std::string text = ExportMaterials();
        State().previewMode = previewMode;
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene version=\"0.4.0\">\n" + text + "\n</scene>\n";
    }

    const fs::path addons_ = temp_.Path() / "addons";
    // The blank in the folder name makes the command line checks depend on quoting.
    const fs::path bin_ = temp_.Path() / "Velorin bin";
    std::string shippedPreview_;
};

// The resource preview file is written, whatever bmatPreviewExport and brmode say, and the GUI
// renders the preview scene; the export's own scene file stays the one to render.
TEST_F(MaterialPreviewTest, RenderPreviewWritesThePreviewFileAndRendersThePreviewScene) {
    Press("export_vel");
    // A copy, taken after a real export, so that the preview can be shown to leave the scene path
    // and written flag alone.
    const RunState before = State();
    Set("bmatPreviewExport", XSI::CValue(XSI::CString(temp_ / "elsewhere.xml")));
    Set("brmode", 1);
    Set("loglevel", true);
    Press("blpreview");

    EXPECT_EQ(ReadFile(PreviewFile()), PreviewOf("Clay"));
    // PreviewOf uses the same exporter, so equality alone would not show a wrong id. The literal
    // pins it: Clay is written under the id "Preview".
    EXPECT_NE(ReadFile(PreviewFile()).find("<bsdf type=\"diffuse\" id=\"Preview\">"), std::string::npos);
    EXPECT_FALSE(fs::exists(temp_ / "elsewhere.xml"));
    EXPECT_EQ(State().sceneFilePath, before.sceneFilePath);
    EXPECT_EQ(State().sceneWritten, before.sceneWritten);
    EXPECT_TRUE(Logged("File for material preview: " + PreviewFile().string(), XSI::siInfoMsg));
    EXPECT_TRUE(Logged("\"" + (bin_ / "vlrgui.exe").string() + "\" \"" + PreviewScene().string() + "\"", XSI::siInfoMsg));

    // brmode is still 1, so this goes to the console renderer with the exported scene, and the
    // GUI's record holds the preview call alone.
    Press("render_vel");
    ASSERT_TRUE(NoChildProcessesRemain());
    EXPECT_EQ(CallsOf(bin_ / "vlrgui.exe"), (Calls{{PreviewScene().string()}}));
    EXPECT_EQ(CallsOf(bin_ / "velorin.exe"), (Calls{{"-p", "2", temp_ / "scene.xml"}}));
    // The preview file starts as every scene file does.
    const std::string scene = ReadFile(temp_ / "scene.xml");
    const std::string preview = ReadFile(PreviewFile());
    // Offset just past the second newline. With the header that PreviewOf builds, the newlines are
    // at 38 and 62, which gives 63.
    const size_t twoLines = scene.find('\n', scene.find('\n') + 1) + 1;
    EXPECT_EQ(preview.substr(0, twoLines), scene.substr(0, twoLines));
}

// One case of the definition export: an empty path falls back to the installed preview file, a
// given one leaves that file as it was.
struct ExportTarget {
    const char* bmatPreviewExport;  // in the test folder; empty for none
    bool writesTheResourceFile;
};

TEST_F(MaterialPreviewTest, ExportDefinitionWritesItsTargetAndStartsNothing) {
    for (const ExportTarget& target : {ExportTarget{"", true}, ExportTarget{"definition.xml", false}}) {
        SCOPED_TRACE(target.bmatPreviewExport);
        // The first case overwrites the installed file; without this reset the second could not
        // show that it stays unchanged.
        WriteFile(PreviewFile(), shippedPreview_);
        const std::string path = *target.bmatPreviewExport ? temp_ / target.bmatPreviewExport : std::string();
        Set("bmatPreviewExport", XSI::CValue(XSI::CString(path)));
        Press("bExportPrev");
        if (target.writesTheResourceFile) {
            EXPECT_EQ(ReadFile(PreviewFile()), PreviewOf("Clay"));
        } else {
            EXPECT_EQ(ReadFile(path), PreviewOf("Clay"));
            EXPECT_EQ(ReadFile(PreviewFile()), shippedPreview_);
        }
    }
    ASSERT_TRUE(NoChildProcessesRemain());
    EXPECT_TRUE(CallsOf(bin_ / "vlrgui.exe").empty());
}

TEST_F(MaterialPreviewTest, NoUsedMaterialOfThatNameChangesNothing) {
    scene_.AddMaterial("Unused");
    // An unknown name, a used name in the wrong case, and a material that exists in the scene but
    // is not in use.
    for (const char* name : {"Nope", "clay", "Unused"}) {
        Set("bmatPreview", XSI::CValue(name));
        Set("bmatPreviewExport", XSI::CValue(XSI::CString(temp_ / "definition.xml")));
        Press("blpreview");
        Press("bExportPrev");
    }
    // Three names times two buttons, one message for each press.
    EXPECT_EQ(CountLogged("Any material data", XSI::siInfoMsg), 6);
    EXPECT_EQ(ReadFile(PreviewFile()), shippedPreview_);
    EXPECT_FALSE(fs::exists(temp_ / "definition.xml"));
    ASSERT_TRUE(NoChildProcessesRemain());
    EXPECT_TRUE(CallsOf(bin_ / "vlrgui.exe").empty());
}

// A preview file that cannot be written is reported, and the renderer is not started on the
// preview scene, which would show the material of an earlier preview.
TEST_F(MaterialPreviewTest, UnwritablePreviewFileIsReportedAndNothingStarts) {
    // With its folder gone the file cannot be created.
    fs::remove_all(addons_);
    Press("blpreview");
    EXPECT_EQ(Messages(XSI::siErrorMsg), (std::vector<std::string>{"Cannot write file: " + PreviewFile().string() +
                                                                   ": No such file or directory"}));
    ASSERT_TRUE(NoChildProcessesRemain());
    EXPECT_TRUE(CallsOf(bin_ / "vlrgui.exe").empty());
}

// The installed preview scene draws a sphere on a plane under a light, in the material
// "Preview" of the file it includes: the file that a preview writes beside it.
TEST_F(MaterialPreviewTest, PreviewSceneTakesItsMaterialFromThePreviewFile) {
    Set("bmatPreview", XSI::CValue("Gloss"));
    Press("bExportPrev");
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_file(PreviewScene().c_str()));
    const pugi::xml_node root = scene.child("scene");
    EXPECT_STREQ(root.attribute("version").value(), "0.4.0");
    EXPECT_TRUE(root.child("sensor"));
    // Searches the whole tree, since an emitter may be nested inside a shape, where child() would
    // not find it.
    EXPECT_TRUE(root.find_node([](pugi::xml_node node) { return std::string(node.name()) == "emitter"; }));
    const pugi::xml_node sphere = root.find_child_by_attribute("shape", "type", "sphere");
    // pugixml returns empty handles for missing nodes, so an absent sphere or ref shows up as a
    // mismatch with "" and not as a crash.
    EXPECT_STREQ(sphere.child("ref").attribute("id").value(), "Preview");
    EXPECT_TRUE(root.find_child_by_attribute("shape", "type", "rectangle"));

    // The include is resolved against the preview scene's own folder. The path comparison is by
    // text, so "./preview.xml" would not match.
    const fs::path included = PreviewScene().parent_path() / root.child("include").attribute("filename").value();
    EXPECT_EQ(included, PreviewFile());
    // The source tree's copy is checked too, so the scene has its material even before a first
    // preview is written.
    for (const fs::path& preview : {PreviewFile(), fs::path(OSTRAKE_SOURCE_DIR) / "resources/Velorin/resources/preview.xml"}) {
        pugi::xml_document material;
        ASSERT_TRUE(material.load_file(preview.c_str())) << preview;
        EXPECT_TRUE(material.child("scene").find_child_by_attribute("bsdf", "id", "Preview")) << preview;
    }
}

}  // namespace
}  // namespace ostrake::testing
