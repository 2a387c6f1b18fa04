// The settings page's layout as the host records it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/node_access.h"
#include "export/driver/integrator.h"
#include "export/driver/sampler_filter.h"
#include "plugins/property_pages.h"
#include "plugins/shown_page.h"
#include "settings/page/camera_choices.h"
#include "settings/record/settings_table.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::LayoutItem;
using XSI::host::LayoutItemKind;

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    return quoted + "\"";
}

// One line per layout operation: its name, its arguments, then the settings put on the item.
std::string OperationLine(const LayoutItem& item) {
    std::ostringstream line;
    switch (item.kind) {
        case LayoutItemKind::Tab: line << "AddTab " << Quoted(item.label); break;
        case LayoutItemKind::Group:
            line << "AddGroup " << Quoted(item.label) << " border " << (item.border ? "true" : "false") << " width "
                 << item.width;
            break;
        case LayoutItemKind::EndGroup: line << "EndGroup"; break;
        case LayoutItemKind::Row: line << "AddRow"; break;
        case LayoutItemKind::EndRow: line << "EndRow"; break;
        case LayoutItemKind::Item:
            line << "AddItem " << item.name << " " << Quoted(item.label) << " " << Quoted(item.controlType);
            break;
        case LayoutItemKind::EnumControl:
            line << "AddEnumControl " << item.name << " " << Quoted(item.label) << " " << Quoted(item.controlType)
                 << " items";
            for (size_t i = 0; i + 1 < item.enumItems.size(); i += 2) {
                const XSI::CValue& value = item.enumItems[i + 1];
                const std::string valueText = value.GetAsText().Str();
                line << (i == 0 ? " " : ", ") << Quoted(item.enumItems[i].GetAsText().Str()) << " "
                     << (value.GetType() == XSI::CValue::siString ? Quoted(valueText) : valueText);
            }
            break;
        case LayoutItemKind::Button: line << "AddButton " << item.name << " " << Quoted(item.label); break;
        case LayoutItemKind::Spacer: line << "AddSpacer " << item.width << " " << item.height; break;
        case LayoutItemKind::StaticText:
            line << "AddStaticText " << Quoted(item.label) << " " << item.width << " " << item.height;
            break;
    }
    for (const XSI::host::LayoutAttribute& attribute : item.attributes) {
        const std::string value = attribute.value.GetAsText().Str();
        line << "; " << attribute.name << " = "
             << (attribute.value.GetType() == XSI::CValue::siString ? Quoted(value) : value);
    }
    if (item.labelPercentage) line << "; label percentage " << *item.labelPercentage;
    if (item.widthPercentage) line << "; width percentage " << *item.widthPercentage;
    return line.str();
}

std::vector<std::string> LayoutLines(const XSI::CRef& property) {
    std::vector<std::string> lines;
    const XSI::host::Node* layout = XSI::host::Resolve(XSI::host::PageLayoutOf(property));
    if (!layout) return lines;
    for (const LayoutItem& item : layout->layout) lines.push_back(OperationLine(item));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class PageLayoutTest : public PluginTest {};

TEST_F(PageLayoutTest, LayoutReadBackIsThePagesTables) {
    AddSettingsProperty(true);
    EXPECT_TRUE(MatchesGolden(Joined(LayoutLines(property_)), "settings-layout/layout.txt"));
}

// The literals that are easy to "correct" by mistake, checked apart from the golden file.
TEST_F(PageLayoutTest, KeepsTheLiteralsOfThePage) {
    AddSettingsProperty(true);
    const std::vector<std::string> lines = LayoutLines(property_);
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    for (const char* tab : {"Main", "General ", "Render ", "Materials", "About"}) {
        EXPECT_EQ(count("AddTab " + Quoted(tab)), 1) << Quoted(tab);
    }
    EXPECT_EQ(count("AddItem bfinalgather \"Final Gahter\" \"\""), 1);
    EXPECT_EQ(count("AddItem bmaxdepth \"Maximun depth\" \"\"; label percentage 70"), 1);
    EXPECT_EQ(count("AddItem bfalpha \"Standar dev.\" \"\""), 1);
    EXPECT_EQ(count("AddItem edimension \"Efective dim.\" \"\"; label percentage 60"), 1);
    EXPECT_EQ(count("AddItem Width \"\" \"\""), 1);
    EXPECT_EQ(count("AddItem Height \"\" \"NoSlider\""), 1);
    EXPECT_EQ(count("AddItem bframestep \"Frame Step\" \"NoSlider\""), 1);
    EXPECT_EQ(count("AddButton export_vel \"Export to XML file\""), 1);
    EXPECT_EQ(count("AddButton export_vel \"Export XML file\""), 1);
    EXPECT_EQ(count("AddButton render_vel \"Render scene\""), 2);
    EXPECT_EQ(count("AddEnumControl bengine \"Engine\" \"Combo\" items \"Classic\" 0"), 1);
    // Main closes a row where none is open, right after "Gamma".
    auto gamma = std::find(lines.begin(), lines.end(), "AddItem gamma \"Gamma\" \"\"");
    ASSERT_NE(gamma, lines.end());
    EXPECT_EQ(*(gamma - 1), "EndRow");
    EXPECT_EQ(*(gamma + 1), "EndRow");
    EXPECT_EQ(*(gamma + 2), "AddRow");
}

// Where the layout puts each parameter's control, as "Tab / Group" with the nearest group that
// has a label (the tab alone without one); tab names without their trailing blanks.
std::map<std::string, std::vector<std::string>> ControlPlaces(const XSI::CRef& property) {
    std::map<std::string, std::vector<std::string>> places;
    const XSI::host::Node* layout = XSI::host::Resolve(XSI::host::PageLayoutOf(property));
    std::string tab;
    std::vector<std::string> groups;
    for (const LayoutItem& item : layout->layout) {
        switch (item.kind) {
            case LayoutItemKind::Tab:
                tab = item.label.substr(0, item.label.find_last_not_of(' ') + 1);
                groups.clear();
                break;
            case LayoutItemKind::Group: groups.push_back(item.label); break;
            case LayoutItemKind::EndGroup: groups.pop_back(); break;
            case LayoutItemKind::Item:
            case LayoutItemKind::EnumControl: {
                auto named = std::find_if(groups.rbegin(), groups.rend(), [](const std::string& g) { return !g.empty(); });
                places[item.name].push_back(named == groups.rend() ? tab : tab + " / " + *named);
                break;
            }
            default: break;
        }
    }
    return places;
}

// The settings table says where each parameter is shown; the layout agrees, and lays out no
// control for a parameter that the table keeps off the page.
TEST_F(PageLayoutTest, EveryParameterIsWhereTheSettingsTableSays) {
    AddSettingsProperty(true);
    std::map<std::string, std::vector<std::string>> places = ControlPlaces(property_);
    for (const SettingRow& row : SettingsTable()) {
        SCOPED_TRACE(row.scriptName);
        const auto found = places.find(row.scriptName);
        if (std::string(row.page).empty()) {
            EXPECT_EQ(found, places.end());
            continue;
        }
        ASSERT_NE(found, places.end());
        EXPECT_EQ(found->second, std::vector<std::string>{row.page});
        places.erase(found);
    }
    EXPECT_TRUE(places.empty()) << "controls of names that are no parameter: " << places.begin()->first;
}

// The layout never depends on the settings, and laying a page out again replaces it.
TEST_F(PageLayoutTest, IsTheSameForEverySettingAndEveryOpening) {
    AddSettingsProperty(true);
    const std::vector<std::string> first = LayoutLines(property_);
    Set("bsurfaceint", 7);
    Set("save_tga", true);
    Set("bsampler", 0);
    OpenPage();
    EXPECT_EQ(LayoutLines(property_), first);
}

// The page's integrator, sampler and filter lists and the writers' tables agree entry by entry:
// the item labelled as entry i stores i, and choosing it writes that entry's type.
TEST_F(PageLayoutTest, TheListsAreTheWritersTables) {
    AddSettingsProperty(true);
    auto items = [&](const std::string& name) {
        std::vector<std::pair<std::string, int>> found;
        for (const LayoutItem& item : XSI::host::Resolve(XSI::host::PageLayoutOf(property_))->layout) {
            if (item.kind != LayoutItemKind::EnumControl || item.name != name) continue;
            for (size_t i = 0; i + 1 < item.enumItems.size(); i += 2) {
                found.emplace_back(item.enumItems[i].GetAsText().Str(), static_cast<int>(item.enumItems[i + 1]));
            }
        }
        return found;
    };
    auto agree = [&](const std::string& parameter, const auto& table, auto write) {
        SCOPED_TRACE(parameter);
        const std::vector<std::pair<std::string, int>> list = items(parameter);
        ASSERT_EQ(list.size(), std::size(table));
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].first, table[i].label);
            EXPECT_EQ(list[i].second, static_cast<int>(i));
            Set(parameter, list[i].second);
            EXPECT_NE(write().find(std::string("type=\"") + table[i].type + "\""), std::string::npos) << list[i].first;
        }
    };
    agree("bsurfaceint", kIntegrators, [] { return ExportIntegrator(); });
    agree("bsampler", kSamplers, [] { return ExportSampler(); });
    agree("bfilter", kFilters, [] { return ExportReconstructionFilter(); });
}

// The items of a list control as text: label and value.
std::vector<std::pair<std::string, std::string>> ListItems(const XSI::CRef& property, const std::string& name) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const LayoutItem& item : XSI::host::Resolve(XSI::host::PageLayoutOf(property))->layout) {
        if (item.kind != LayoutItemKind::EnumControl || item.name != name) continue;
        for (size_t i = 0; i + 1 < item.enumItems.size(); i += 2) {
            found.emplace_back(item.enumItems[i].GetAsText().Str(), item.enumItems[i + 1].GetAsText().Str());
        }
    }
    return found;
}

// What the page shows in the list control of that parameter, if it has one.
std::optional<std::string> ShownChoice(const std::vector<XSI::host::PageElement>& elements, const std::string& name) {
    for (const XSI::host::PageElement& element : elements) {
        if (element.IsControl() && element.item.name == name) return XSI::host::ChosenItemLabel(element);
        if (std::optional<std::string> inside = ShownChoice(element.children, name)) return inside;
    }
    return std::nullopt;
}

// The camera list holds "Last camera" (an empty name) and then every camera of the scene, a
// rig's and a free one, in the host's order, each name once; the page shows the one chosen.
TEST_F(PageLayoutTest, TheCameraListIsTheScenesCameras) {
    XSI::host::SceneBuilder scene;
    const XSI::host::ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
    scene.AddObject(rig, "Camera", "camera");
    scene.AddObject(rig, "Camera_Interest", "CameraInterest");
    const XSI::host::ObjectId model = scene.AddObject(scene.Root(), "Set", "#model");
    scene.AddObject(model, "Top", "camera");
    scene.AddObject(model, "Camera", "camera");
    scene.Activate();
    AddSettingsProperty(true);
    using Items = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ListItems(property_, "bcamera"), (Items{{"Last camera", ""}, {"Camera", "Camera"}, {"Top", "Top"}}));
    EXPECT_EQ(ShownChoice(XSI::host::ShownPage(property_), "bcamera"), "Last camera");
    Set("bcamera", XSI::CString("Top"));
    EXPECT_EQ(ShownChoice(XSI::host::ShownPage(property_), "bcamera"), "Top");
    Set("bcamera", XSI::CString("Gone"));
    EXPECT_EQ(ShownChoice(XSI::host::ShownPage(property_), "bcamera"), std::nullopt);
}

// The page puts the scene's cameras in its list as it opens, whatever the list held: on the
// host the page may keep a layout made before the scene's cameras changed.
TEST_F(PageLayoutTest, TheCameraListIsRefreshedFromTheScene) {
    BuildMinimalScene();
    AddSettingsProperty(true);
    XSI::PPGItem list = XSI::CustomProperty(property_).GetPPGLayout().GetItem("bcamera");
    ASSERT_TRUE(list.IsValid());
    EXPECT_TRUE(list.PutUIItems({XSI::CValue(XSI::CString("Stale")), XSI::CValue(XSI::CString("Stale"))}).Succeeded());
    ASSERT_EQ(ListItems(property_, "bcamera").front().first, "Stale");
    RefreshCameraChoices(XSI::CustomProperty(property_));
    using Items = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ListItems(property_, "bcamera"), (Items{{"Last camera", ""}, {"Camera", "Camera"}}));
    // Only a list takes items.
    EXPECT_FALSE(XSI::CustomProperty(property_).GetPPGLayout().GetItem("Width").PutUIItems({}).Succeeded());
}

}  // namespace
}  // namespace ostrake::testing
