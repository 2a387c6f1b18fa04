/*
 * Checks what a new settings property gets from the settings table: the order, type and
 * capabilities of its parameters, and their defaults and ranges. String defaults are checked
 * separately, since they depend on the installation paths and, for bmatPreview, on what the record
 * holds when the property is made. The last test reads the record alone, before a property exists.
 */
#include <gtest/gtest.h>

#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
#include "settings/record/settings_table.h"
#include "support/plugin_test.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

class SettingsDefinitionTest : public PluginTest {};

// The property is defined but its page is not opened, because the rules that run at opening mark
// parameters as not inspectable and would upset the exact capability check below.
TEST_F(SettingsDefinitionTest, DefinesEveryRowInTableOrderAsPersistable) {
    DefineSettingsProperty();
    XSI::CRefArray parameters = XSI::CustomProperty(property_).GetParameters();
    const auto rows = SettingsTable();
    // Stops the test on a mismatch: expected gets one entry per row, so equal counts keep its
    // indexing by parameter position in bounds.
    ASSERT_EQ(static_cast<size_t>(parameters.GetCount()), rows.size());
    // Numbers and booleans first, in table order, then the strings.
    std::vector<std::string> expected;
    // Two passes keep the table order within each group: rows of type integer, string, boolean
    // come out as integer, boolean, string.
    for (const SettingRow& row : rows) if (row.type != SettingType::String) expected.push_back(row.scriptName);
    for (const SettingRow& row : rows) if (row.type == SettingType::String) expected.push_back(row.scriptName);
    for (int i = 0; i < parameters.GetCount(); ++i) {
        XSI::Parameter parameter(parameters[i]);
        EXPECT_EQ(parameter.GetScriptName().Str(), expected[static_cast<size_t>(i)]) << "at " << i;
        EXPECT_EQ(parameter.GetCapabilities(), 4) << expected[static_cast<size_t>(i)];
        // The lookup uses the expected name, which comes from the table, so the dereference does
        // not depend on the name the host returned.
        EXPECT_EQ(parameter.GetValueType(), HostType(FindSetting(expected[static_cast<size_t>(i)])->type));
    }
}

// The four range fields stay empty values for a parameter defined without a range, as in the
// boolean case below.
struct DefinedParameter {
    const char* name;
    XSI::CValue defaultValue, minimum, maximum, suggestedMinimum, suggestedMaximum;
};

// Defaults outside their range and suggested ranges that exclude the default are kept as given.
TEST_F(SettingsDefinitionTest, PassesDefaultsAndRangesAsStated) {
    AddSettingsProperty(true);
    XSI::CustomProperty property(property_);
    const DefinedParameter cases[] = {
        {"bcausticphotons", 200000, 0, 20000, 0, 20000},
        {"bacmaxdepth", -1, 0, 10, 0, 10},
        {"bRRStartingDepth", 1, -1, 10, 1, 5},
        {"bglossyreflectsamples", 1, 0, 10, 2, 5},
        {"bnlights", 32, 0, 1024, 64, 512},
        {"bpixsampler", 3, 0, 512, 16, 512},
        {"bframestep", 1, 1, 100, 1, 100},
        {"gamma", 2.2f, 0.0f, 10.0f, 0.0f, 3.0f},
        {"use_hidden_obj", true, {}, {}, {}, {}},
    };
    for (const DefinedParameter& c : cases) {
        XSI::Parameter parameter = property.GetParameter(c.name);
        ASSERT_TRUE(parameter.IsValid()) << c.name;
        EXPECT_EQ(parameter.GetDefault(), c.defaultValue) << c.name;
        // The current value must match too: bacmaxdepth stays at -1 although its minimum is 0, and
        // bcausticphotons at 200000 although its maximum is 20000.
        EXPECT_EQ(parameter.GetValue(), c.defaultValue) << c.name;
        EXPECT_EQ(parameter.GetMin(), c.minimum) << c.name;
        EXPECT_EQ(parameter.GetMax(), c.maximum) << c.name;
        EXPECT_EQ(parameter.GetSuggestedMin(), c.suggestedMinimum) << c.name;
        EXPECT_EQ(parameter.GetSuggestedMax(), c.suggestedMaximum) << c.name;
    }
}

TEST_F(SettingsDefinitionTest, StringDefaultsComeFromTheInstallationPaths) {
    // The record is filled before the property is made, to tell inherited defaults from fresh
    // ones: bmatPreview carries over as "Chrome", while the old fileExport and bcamera must not.
    Settings().bmatPreview = "Chrome";
    Settings().fileExport = "/elsewhere/old.xml";
    Settings().bcamera = "Other_Scenes_Camera";
    AddSettingsProperty(true);
    XSI::CustomProperty property(property_);
    const std::string user = temp_.Path().string();
    const std::string addons = (temp_.Path() / "addons").string();
    EXPECT_EQ(property.GetParameterValue("fileExport").GetAsText().Str(), user + "/tmp.xml");
    EXPECT_EQ(property.GetParameterValue("blxs_file").GetAsText().Str(), user);
    EXPECT_EQ(property.GetParameterValue("binPath").GetAsText().Str(), addons + "/Velorin/Application/bin");
    EXPECT_EQ(property.GetParameterValue("bmatPreview").GetAsText().Str(), "Chrome");
    EXPECT_EQ(property.GetParameterValue("bmatPreviewExport").GetAsText().Str(), "");
    // A new property has no camera chosen, whatever another scene's page chose.
    EXPECT_EQ(property.GetParameterValue("bcamera").GetAsText().Str(), "");
    EXPECT_EQ(State().settingsProperty, property_);
}

// No property is added, so these are the record's own starting values. fileExport is still empty
// here, whereas a newly added property has a path under the user folder.
TEST_F(SettingsDefinitionTest, RecordStartsAtTheTableDefaults) {
    const ExportSettings& settings = Settings();
    EXPECT_TRUE(settings.use_hidden_obj);
    EXPECT_FALSE(settings.use_hidden_surf);
    EXPECT_EQ(settings.Width, 640);
    EXPECT_EQ(settings.bsurfaceint, 1);
    EXPECT_EQ(settings.bacmaxdepth, -1);
    EXPECT_FLOAT_EQ(settings.gamma, 2.2f);
    EXPECT_FALSE(settings.use_hidden_cloud);
    EXPECT_TRUE(settings.fileExport.IsEmpty());
}

}  // namespace
}  // namespace ostrake::testing
