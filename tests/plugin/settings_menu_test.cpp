// The menu item "Ostrake": it adds the settings property to the scene root and opens its page.
#include <gtest/gtest.h>

#include "plugin/state/run_state.h"
#include "plugins/plugin_host.h"
#include "plugins/property_pages.h"
#include "scene_files/scene_loader.h"
#include "settings/record/export_settings.h"
#include "settings/record/settings_table.h"
#include "support/plugin_test.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

std::vector<XSI::CRef> RootSettingsProperties() {
    std::vector<XSI::CRef> found;
    for (const XSI::CRef& ref : XSI::Application().GetActiveSceneRoot().GetProperties()) {
        if (XSI::SIObject(ref).GetType() == "Ostrake") found.push_back(ref);
    }
    return found;
}

class SettingsMenuTest : public PluginTest {
protected:
    XSI::CStatus Choose() {
        XSI::CStatus status = XSI::CStatus::Fail;
        EXPECT_TRUE(XSI::host::ChooseMenuItem("Ostrake", status));
        return status;
    }
};

TEST_F(SettingsMenuTest, FirstUseAddsThePropertyAndOpensItsPage) {
    EXPECT_EQ(Choose(), XSI::CStatus::OK);
    const std::vector<XSI::CRef> properties = RootSettingsProperties();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(XSI::SIObject(properties[0]).GetName().Str(), "Ostrake");
    // Opened: laid out, and the page-open event made it the settings property.
    EXPECT_TRUE(XSI::host::PageLayoutOf(properties[0]).IsValid());
    EXPECT_EQ(State().settingsProperty, properties[0]);
    EXPECT_EQ(State().settingsParameters.GetCount(), static_cast<int>(SettingsTable().size()));
}

TEST_F(SettingsMenuTest, SecondUseAddsNothingReturnsFalseAndOpensThePageAgain) {
    Choose();
    const XSI::CRef property = RootSettingsProperties().at(0);
    const int redraws = XSI::host::PageRedrawCount(property);
    State().settingsParameters = XSI::CRefArray();
    EXPECT_EQ(Choose(), XSI::CStatus::False);
    EXPECT_EQ(RootSettingsProperties(), std::vector<XSI::CRef>{property});
    EXPECT_EQ(State().settingsParameters.GetCount(), static_cast<int>(SettingsTable().size()));
    EXPECT_GT(XSI::host::PageRedrawCount(property), redraws);
}

// The host cannot add the property (here: no object is named "Scene_Root"): its failure is
// returned and no page opens.
TEST_F(SettingsMenuTest, FailureToAddIsReturnedAndNoPageOpens) {
    XSI::Model root = XSI::Application().GetActiveSceneRoot();
    root.PutName("Renamed_Root");
    EXPECT_EQ(Choose(), XSI::CStatus::InvalidArgument);
    EXPECT_TRUE(RootSettingsProperties().empty());
    EXPECT_FALSE(State().settingsProperty.IsValid());
    EXPECT_EQ(State().settingsParameters.GetCount(), 0);
}

// Only the root's own properties count: one under another object is not found.
TEST_F(SettingsMenuTest, PropertyElsewhereInTheSceneIsNotFound) {
    XSI::host::SceneBuilder scene;
    const XSI::host::ObjectId holder = scene.AddObject(scene.Root(), "holder", "null");
    const XSI::host::ObjectId elsewhere = scene.DefineCustomProperty(holder, "Ostrake", "Ostrake");
    ASSERT_NE(elsewhere, XSI::host::kNoObject);
    scene.Activate();
    EXPECT_EQ(Choose(), XSI::CStatus::OK);
    const std::vector<XSI::CRef> properties = RootSettingsProperties();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_NE(properties[0], scene.Ref(elsewhere));
    EXPECT_EQ(State().settingsProperty, properties[0]);
}

// A scene that carries the property opens that one, with its saved values.
TEST_F(SettingsMenuTest, SavedPropertyOfALoadedSceneIsOpened) {
    const XSI::host::SceneLoadResult loaded = XSI::host::LoadSceneText(
        R"({"hostScene": 1, "root": {"properties": [{"name": "Saved", "type": "Ostrake", "params": {"Width": 800}}]}})",
        "saved.scene.json", ".");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(Choose(), XSI::CStatus::False);
    const std::vector<XSI::CRef> properties = RootSettingsProperties();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(XSI::SIObject(properties[0]).GetName().Str(), "Saved");
    EXPECT_EQ(State().settingsProperty, properties[0]);
    EXPECT_EQ(Settings().Width, 800);
}

}  // namespace
}  // namespace ostrake::testing
