// Property pages as the host draws them from a layout: structure, labels, hidden parameters.
#include <gtest/gtest.h>

#include <string>

#include "builder/scene_builder.h"
#include "plugins/property_pages.h"
#include "plugins/shown_page.h"
#include "xsi_parameter.h"
#include "xsi_ppglayout.h"

namespace {

using XSI::host::LayoutItemKind;
using XSI::host::ObjectId;
using XSI::host::PageElement;
using XSI::host::SceneBuilder;

// The page's tree as text: kinds and labels, children in brackets.
std::string Outline(const PageElement& element) {
    static const char* kinds[] = {"tab", "group", "end-group", "row", "end-row", "item", "list", "button", "spacer", "text"};
    std::string text = std::string(kinds[static_cast<int>(element.item.kind)]) + ":" + element.label;
    if (element.children.empty()) return text;
    text += " [";
    for (size_t i = 0; i < element.children.size(); ++i) text += (i ? ", " : "") + Outline(element.children[i]);
    return text + "]";
}

class PropertyPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        property_ = scene_.AddProperty(scene_.Root(), "Page", "NoPluginType");
        for (const char* name : {"a", "b", "c"}) scene_.SetParameter(property_, name, 1);
        scene_.Activate();
        XSI::host::OpenPropertyPage(scene_.Ref(property_));  // no plug-in: the layout stays empty
        layout_ = XSI::PPGLayout(XSI::host::PageLayoutOf(scene_.Ref(property_)));
        ASSERT_TRUE(layout_.IsValid());
    }

    std::string Page() const {
        std::string text;
        for (const PageElement& tab : XSI::host::ShownPage(scene_.Ref(property_))) text += Outline(tab) + "\n";
        return text;
    }

    SceneBuilder scene_;
    ObjectId property_ = XSI::host::kNoObject;
    XSI::PPGLayout layout_;
};

TEST_F(PropertyPageTest, GroupsAndRowsNestAsTheLayoutOpensAndClosesThem) {
    layout_.AddItem("a", "before any tab");
    layout_.AddTab("T ");
    layout_.AddGroup("G");
    layout_.AddRow();
    layout_.AddItem("b");
    layout_.AddGroup();  // a group inside a row
    layout_.AddButton("go", "Go");
    layout_.EndGroup();
    layout_.EndRow();
    layout_.EndRow();    // no row open: nothing happens
    layout_.AddRow();    // left open: the group's end closes it too
    layout_.AddStaticText("x\ny");
    layout_.EndGroup();
    layout_.EndGroup();  // no group open: nothing happens
    layout_.AddSpacer(1, 2);
    EXPECT_EQ(Page(),
              "tab: [item:before any tab]\n"
              "tab:T  [group:G [row: [item:b, group: [button:Go]], row: [text:x\ny]], spacer:]\n");
}

// An empty label shows the parameter's script name; the controls of hidden parameters and of
// names the property lacks are left out, and come back when the flag is cleared.
TEST_F(PropertyPageTest, HiddenAndUnknownParametersAreLeftOut) {
    layout_.AddTab("T");
    layout_.AddItem("a");
    layout_.AddItem("b", "Bee");
    layout_.AddEnumControl("c", {XSI::CValue("one"), XSI::CValue(1), XSI::CValue("two"), XSI::CValue(2)}, "Sea");
    layout_.AddItem("nosuch", "Nothing");
    XSI::Parameter b(scene_.Ref(scene_.SetParameter(property_, "b", 1)));
    b.PutCapabilityFlag(XSI::siNotInspectable, true);
    EXPECT_EQ(Page(), "tab:T [item:a, list:Sea]\n");
    b.PutCapabilityFlag(XSI::siNotInspectable, false);
    EXPECT_EQ(Page(), "tab:T [item:a, item:Bee, list:Sea]\n");

    const std::vector<PageElement> page = XSI::host::ShownPage(scene_.Ref(property_));
    const PageElement& list = page[0].children[2];
    EXPECT_EQ(XSI::host::ChosenItemLabel(list), "one");
    scene_.SetParameter(property_, "c", 3);
    EXPECT_EQ(XSI::host::ChosenItemLabel(list), std::nullopt);
}

// Items keep their settings; GetItem finds the first of a name; Clear empties the layout.
TEST_F(PropertyPageTest, ItemsKeepTheirSettingsUntilTheLayoutIsCleared) {
    layout_.AddTab("T");
    layout_.AddItem("a", "", XSI::siControlFilePath);
    layout_.AddButton("a", "second of the name");
    XSI::PPGItem item = layout_.GetItem("a");
    ASSERT_TRUE(item.IsValid());
    item.PutAttribute(XSI::siUIFileFilter, "Scenes|*.xml");
    item.PutAttribute(XSI::siUIFileFilter, "Any|*");
    item.PutLabelPercentage(55);
    EXPECT_FALSE(layout_.GetItem("b").IsValid());
    const PageElement control = XSI::host::ShownPage(scene_.Ref(property_))[0].children[0];
    EXPECT_EQ(control.item.controlType, "FilePath");
    ASSERT_EQ(control.item.attributes.size(), 1u);
    EXPECT_EQ(control.item.attributes[0].value.GetAsText().Str(), "Any|*");
    EXPECT_EQ(control.item.labelPercentage, 55);
    layout_.Clear();
    EXPECT_FALSE(item.IsValid());
    EXPECT_EQ(Page(), "");
}

}  // namespace
