/*
 * Sends open, change and button events to the settings page and checks what they leave in the
 * settings record and the run state. Each test adds a settings property first, and property_ then
 * selects the page that the fixture's helpers act on. Stored values are read back from Settings(),
 * while State() gives the current property, the preview mode and the export time.
 */
#include <gtest/gtest.h>

#include "plugin/state/run_state.h"
#include "plugins/property_pages.h"
#include "settings/record/export_settings.h"
#include "settings/record/settings_table.h"
#include "support/plugin_test.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

class PageEventsTest : public PluginTest {};

// Opening the page copies every parameter of the property into the record, each converted
// to its field's type, whatever the record held before.
TEST_F(PageEventsTest, PageOpenStoresThePropertysValues) {
    AddSettingsProperty(true);
    XSI::CustomProperty property(property_);
    property.PutParameterValue("Width", 1920);
    property.PutParameterValue("gamma", 1.8);
    property.PutParameterValue("use_hidden_surf", true);
    property.PutParameterValue("fileExport", "/renders/shot.xml");
    property.PutParameterValue("bacexpert", true);  // a parameter without a field
    // The property's own Height is not touched, so the 480 expected below shows that opening the
    // page overwrote this 1.
    Settings().Height = 1;
    OpenPage();
    const ExportSettings& settings = Settings();
    EXPECT_EQ(settings.Width, 1920);
    EXPECT_EQ(settings.Height, 480);
    EXPECT_FLOAT_EQ(settings.gamma, 1.8f);
    EXPECT_TRUE(settings.use_hidden_surf);
    EXPECT_EQ(settings.fileExport.Str(), "/renders/shot.xml");
    EXPECT_EQ(State().settingsParameters.GetCount(), static_cast<int>(SettingsTable().size()));
    EXPECT_TRUE(XSI::host::PageRedrawCount(property_) > 0);
}

TEST_F(PageEventsTest, EveryChangeIsLoggedAndStored) {
    AddSettingsProperty(true);
    // The messages are compared as a whole list, so anything logged while the property was added
    // has to go first.
    XSI::host::ClearLog();
    Set("bsampler", 4);
    Set("loglevel", true);
    Set("bvolumeint", 3);
    EXPECT_EQ(Messages(8), (std::vector<std::string>{"Parameter Changed: bsampler", "Parameter Changed: loglevel",
                                                     "Parameter Changed: bvolumeint"}));
    EXPECT_EQ(Settings().bsampler, 4);
    EXPECT_TRUE(Settings().loglevel);
    EXPECT_EQ(State().settingsProperty, property_);
}

// The record follows the page of the last event, also for another property.
TEST_F(PageEventsTest, RecordFollowsTheLastPage) {
    AddSettingsProperty(true);
    XSI::CRef first = property_;
    Set("Width", 800);
    XSI::Application app;
    XSI::CValue added;
    app.ExecuteCommand("SIAddProp", {XSI::CValue("Ostrake"), XSI::CValue("Scene_Root"), XSI::CValue(),
                                     XSI::CValue("Second"), XSI::CValue()},
                       added);
    XSI::host::OpenPropertyPage(static_cast<XSI::CRef>(added));
    // 640 is the second property's default; the 800 set on the first page must not linger in the
    // record.
    EXPECT_EQ(Settings().Width, 640);
    EXPECT_EQ(State().settingsProperty, static_cast<XSI::CRef>(added));
    property_ = first;
    OpenPage();
    // The record held 640 in between, so this 800 can only have been kept by the first property
    // itself.
    EXPECT_EQ(Settings().Width, 800);
}

TEST_F(PageEventsTest, PreviewButtonsSetPreviewModeUntilTheNextButton) {
    AddSettingsProperty(true);
    Press("bExportPrev");
    EXPECT_TRUE(State().previewMode);
    // An unknown name still counts as a button press and clears the mode.
    Press("no_such_button");
    EXPECT_FALSE(State().previewMode);
    Press("blpreview");
    EXPECT_TRUE(State().previewMode);
    Set("Width", 100);  // a parameter change is not a button
    EXPECT_TRUE(State().previewMode);
}

TEST_F(PageEventsTest, EveryEventStartsAtTheCurrentTimeMarker) {
    AddSettingsProperty(true);
    // Plant a time that the parameter change must replace with the marker.
    State().exportTime = 12.0;
    Set("Width", 100);
    EXPECT_EQ(State().exportTime, XSI::kCurrentTimeMarker);
}

}  // namespace
}  // namespace ostrake::testing
