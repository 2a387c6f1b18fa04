// A root property of the plug-in's type is defined by the plug-in and gets the saved values.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <ostream>

#include "loaded_scene.h"
#include "plugins/plugin_host.h"
#include "scene_files/scene_loader.h"
#include "support/plugin_test.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

// Loads small scenes whose root carries a saved Ostrake property and checks how the saved values
// meet the definition the plug-in gives it. WithSettings wraps a params object in a minimal scene;
// the good cases read the property back from the loaded root, the malformed ones compare the whole
// error text and the active scene. These need the plug-in registered, so the last test, which must
// run without it, unloads it through WithoutPlugins, whose destructor loads it again for the tests
// that follow.
std::string WithSettings(const std::string& params) {
    return R"({"hostScene": 1, "root": {"properties": [{"name": "Ostrake", "params": )" + params + "}]}}";
}

class host_saved_settings : public PluginTest {};

TEST_F(host_saved_settings, ThePluginDefinesThePropertyAndTheSavedValuesAreSet) {
    // Height is written 600.0: a whole number with a decimal point is taken and reads back as 600,
    // while 1.5 for Width is refused below.
    XSI::CRef root = LoadText(WithSettings(
        R"({"Width": 800, "gamma": 1.8, "smooth_mesh": true, "fileExport": "renders/shot.xml", "Height": 600.0})"));
    XSI::CustomProperty settings(XSI::Model(root).GetProperties().GetItem("Ostrake"));
    ASSERT_TRUE(settings.IsValid());
    // The file gives the property a name and no type, so the name has to serve as the type that
    // finds the definition.
    EXPECT_EQ(settings.GetType().Str(), "Ostrake");
    EXPECT_EQ(static_cast<int>(settings.GetParameterValue("Width")), 800);
    EXPECT_EQ(static_cast<int>(settings.GetParameterValue("Height")), 600);
    EXPECT_FLOAT_EQ(static_cast<float>(settings.GetParameterValue("gamma")), 1.8f);
    EXPECT_TRUE(static_cast<bool>(settings.GetParameterValue("smooth_mesh")));
    EXPECT_EQ(settings.GetParameterValue("fileExport").GetAsText().Str(), "renders/shot.xml");

    // The definition stays: types, defaults and ranges, and the parameters the file leaves out.
    XSI::Parameter width = settings.GetParameter("Width");
    // A parameter built from the JSON alone would fail here: the saved 800 must leave the default
    // at 640 and the maximum at 2048, and bsurfaceint, absent from the file, gets its 1 from the
    // definition.
    EXPECT_EQ(width.GetValueType(), XSI::CValue::siInt4);
    EXPECT_EQ(static_cast<int>(width.GetDefault()), 640);
    EXPECT_EQ(static_cast<int>(width.GetMax()), 2048);
    EXPECT_EQ(settings.GetParameter("gamma").GetValueType(), XSI::CValue::siFloat);
    EXPECT_EQ(static_cast<int>(settings.GetParameterValue("bsurfaceint")), 1);
}

// A parameter whose definition puts its default outside its hard range takes that default as a
// saved value all the same: a scene saved with the page's defaults loads.
TEST_F(host_saved_settings, ADefaultOutsideItsRangeIsAValueOfItsOwn) {
    // 200000 is above the hard maximum 20000 and passes because it is the default; 200001 is
    // refused in the table below. The second value is animated, so the exception must hold for a
    // key too: at frame 1 the first key gives -1, with nothing blended in from frame 5.
    XSI::CRef root = LoadText(WithSettings(R"({"bcausticphotons": 200000, "bacmaxdepth": {"keys": [[1, -1], [5, 10]]}})"));
    XSI::CustomProperty settings(XSI::Model(root).GetProperties().GetItem("Ostrake"));
    ASSERT_TRUE(settings.IsValid());
    EXPECT_EQ(static_cast<int>(settings.GetParameterValue("bcausticphotons")), 200000);
    EXPECT_EQ(static_cast<int>(settings.GetParameterValue("bacmaxdepth", 1)), -1);
}

struct BadSetting {
    const char* params;
    const char* path;
    const char* expected;
};

void PrintTo(const BadSetting& setting, std::ostream* out) { *out << setting.params; }

// PluginTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class host_saved_settings_malformed : public PluginTest, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(host_saved_settings_malformed, NamesTheParameterAndThePropertyType) {
    XSI::CRef before = XSI::Application().GetActiveSceneRoot().GetRef();
    XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(WithSettings(GetParam().params), "s.scene.json", ".");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, std::string("s.scene.json: ") + GetParam().path + ": " + GetParam().expected);
    EXPECT_EQ(XSI::Application().GetActiveSceneRoot().GetRef(), before);
}

// Without a name generator gtest numbers these cases 0 to 8, so a case inserted in the middle
// renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Values, host_saved_settings_malformed,
    ::testing::Values(
        BadSetting{R"({"Width": 800, "Widht": 800})", "root.properties[0].params.Widht",
                   "property type \"Ostrake\" defines no parameter \"Widht\""},
        BadSetting{R"({"Width": "wide"})", "root.properties[0].params.Width",
                   "expected an integer for parameter \"Width\" of property type \"Ostrake\", got \"wide\""},
        BadSetting{R"({"Width": 1.5})", "root.properties[0].params.Width",
                   "expected an integer for parameter \"Width\" of property type \"Ostrake\", got 1.5"},
        BadSetting{R"({"smooth_mesh": "yes"})", "root.properties[0].params.smooth_mesh",
                   "expected true or false for parameter \"smooth_mesh\" of property type \"Ostrake\", got \"yes\""},
        BadSetting{R"({"fileExport": 3})", "root.properties[0].params.fileExport",
                   "expected a string for parameter \"fileExport\" of property type \"Ostrake\", got 3"},
        // Saved values are set as the host sets them: within the parameter's hard range.
        BadSetting{R"({"Width": -1})", "root.properties[0].params.Width",
                   "value -1 is outside 0..2048 for parameter \"Width\" of property type \"Ostrake\""},
        BadSetting{R"({"pixelsamples": -5})", "root.properties[0].params.pixelsamples",
                   "value -5 is outside 0..64 for parameter \"pixelsamples\" of property type \"Ostrake\""},
        BadSetting{R"({"Width": {"keys": [[1, 800], [10, 20000]]}})", "root.properties[0].params.Width.keys[1][1]",
                   "value 20000 is outside 0..2048 for parameter \"Width\" of property type \"Ostrake\""},
        BadSetting{R"({"bcausticphotons": 200001})", "root.properties[0].params.bcausticphotons",
                   "value 200001 is outside 0..20000 and is not the default 200000 for parameter \"bcausticphotons\" of "
                   "property type \"Ostrake\""}));

// Unloads the plug-ins for one test and loads the in-process plug-in again afterwards.
class WithoutPlugins {
public:
    // The flag is set in the initializer because the body then unloads the plug-ins, after which
    // the type is no longer registered.
    WithoutPlugins() : hadPlugin_(XSI::host::IsPropertyTypeRegistered("Ostrake")) { XSI::host::UnloadPlugins(); }
    ~WithoutPlugins() {
        if (!hadPlugin_) return;
        std::string error;
        bool ok = XSI::host::LoadPluginWith(
            "ostrake (in-process)", [](const std::string& name) { return dlsym(RTLD_DEFAULT, name.c_str()); }, error);
        // A destructor cannot use gtest's ASSERT macros, so a failed reload is reported with
        // EXPECT.
        EXPECT_TRUE(ok) << error;
    }

private:
    bool hadPlugin_;
};

TEST(host_saved_settings_without_plugin, ThePropertyNeedsItsPlugin) {
    WithoutPlugins unloaded;
    XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(WithSettings(R"({"Width": 800})"), "s.scene.json", ".");
    EXPECT_FALSE(result.ok);
    // The path stops at the property, not at Width: without a definition there is nothing to check
    // the parameters against.
    EXPECT_EQ(result.error, "s.scene.json: root.properties[0]: the plug-in for property type \"Ostrake\" is not loaded");
}

}  // namespace
}  // namespace ostrake::testing
