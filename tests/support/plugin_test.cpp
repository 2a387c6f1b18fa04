/*
 * Drives the plug-in through the host's own entry points for tests built on PluginTest. SetUp
 * resets the log, progress, settings and run state, which live outside the fixture and would
 * otherwise carry over between tests. DefineSettingsProperty stores the new property in property_,
 * and OpenPage, Set and Press act on that one, so it has to run before them. The message helpers
 * filter the host's log.
 */
#include "support/plugin_test.h"

#include <dlfcn.h>

#include "plugin/state/run_state.h"
#include "plugins/plugin_host.h"
#include "document/progress_state.h"
#include "plugins/property_pages.h"
#include "document/session.h"
#include "support/test_meshes.h"
#include "settings/record/export_settings.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

void LoadPluginOnce() {
    // The static initialiser runs once even when loading fails, so the failure is reported in the
    // first test alone and later tests make no second attempt.
    static bool loaded = [] {
        std::string error;
        // RTLD_DEFAULT searches the program and the libraries it has loaded, so the callbacks must
        // be visible as dynamic symbols there.
        bool ok = XSI::host::LoadPluginWith(
            "ostrake (in-process)", [](const std::string& name) { return dlsym(RTLD_DEFAULT, name.c_str()); },
            error);
        if (!ok) ADD_FAILURE() << "cannot load the plug-in in-process: " << error;
        return ok;
    }();
    (void)loaded;
}

}  // namespace

void PluginTest::SetUp() {
    LoadPluginOnce();
    XSI::host::ClearLog();
    XSI::host::ResetProgress();
    ResetSettings();
    ResetRunState();
    XSI::host::SetInstallationPath(0, temp_.Path().string());
    XSI::host::SetInstallationPath(5, (temp_.Path() / "addons").string());
    XSI::host::SceneBuilder empty;
    empty.Activate();
}

// A listener may refer to locals of the test that set it, so it must not outlive that test.
void PluginTest::TearDown() { XSI::host::SetLogListener(nullptr); }

XSI::CRef PluginTest::DefineSettingsProperty(const std::string& name) {
    XSI::Application app;
    XSI::CValue added;
    app.ExecuteCommand("SIAddProp", {XSI::CValue("Ostrake"), XSI::CValue("Scene_Root"), XSI::CValue(),
                                     XSI::CValue(XSI::CString(name)), XSI::CValue()},
                       added);
    property_ = static_cast<XSI::CRef>(added);
    EXPECT_TRUE(property_.IsValid());
    return property_;
}

XSI::CRef PluginTest::AddSettingsProperty(bool keepDefaultOutput) {
    DefineSettingsProperty();
    OpenPage();
    if (!keepDefaultOutput) Set("fileExport", XSI::CValue(XSI::CString(temp_ / "scene.xml")));
    return property_;
}

void PluginTest::OpenPage() { XSI::host::OpenPropertyPage(property_); }

void PluginTest::Set(const std::string& name, const XSI::CValue& value) {
    XSI::Parameter parameter = XSI::CustomProperty(property_).GetParameter(XSI::CString(name));
    // ASSERT_TRUE returns from this method alone: the failure is recorded, but the calling test
    // runs on unless it checks for it.
    ASSERT_TRUE(parameter.IsValid()) << "no parameter " << name;
    ASSERT_TRUE(XSI::host::ChangeParameter(parameter, value).Succeeded()) << "cannot set " << name;
}

void PluginTest::Press(const std::string& button) { XSI::host::PressButton(property_, button); }

std::vector<std::string> PluginTest::Messages(int severity) const {
    std::vector<std::string> messages;
    for (const XSI::host::LogEntry& entry : XSI::host::LogEntries()) {
        if (severity == 0 || entry.severity == severity) messages.push_back(entry.text);
    }
    return messages;
}

bool PluginTest::Logged(const std::string& text, int severity) const { return CountLogged(text, severity) > 0; }

int PluginTest::CountLogged(const std::string& text, int severity) const {
    int count = 0;
    // The text has to equal the whole message; containing it is not enough.
    for (const std::string& message : Messages(severity)) count += message == text ? 1 : 0;
    return count;
}

void PluginTest::BuildMinimalScene() {
    XSI::host::SceneBuilder scene;
    XSI::host::ObjectId quad = scene.AddObject(scene.Root(), "quad", "polymsh");
    scene.SetMesh(quad, QuadMesh());
    XSI::host::ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
    XSI::host::ObjectId camera = scene.AddObject(rig, "Camera", "camera");
    XSI::host::ObjectId interest = scene.AddObject(rig, "Camera_Interest", "CameraInterest");
    // The camera stands at (0, 2, 10), on the +Z side that the quad faces, and the interest at the
    // origin, which is the quad's first corner.
    scene.SetSRT(camera, {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
    scene.SetSRT(interest, {1, 1, 1}, {0, 0, 0}, {0, 0, 0});
    scene.Activate();
}

}  // namespace ostrake::testing
