// Menus of a plug-in: filled by "<menu>_Init" at load (or each time shown, for a dynamic menu),
// and an item's choice calls the plug-in's callback of the item's name.
#include <gtest/gtest.h>

#include <string>

#include "plugins/plugin_host.h"
#include "xsi_context.h"
#include "xsi_menu.h"
#include "xsi_pluginregistrar.h"

namespace {

// Counts runs of InitMenu for both menus together. Nothing resets it, so the expected counts in
// the test build on one another: 2 after loading, 3 once the entries have been listed.
int initCalls = 0;
std::string chosenSource;

XSI::CStatus Load(XSI::PluginRegistrar& registrar) {
    registrar.PutName("Fake");
    registrar.RegisterMenu(7, "Fixed_Menu", true, false);
    // Differs from the line before in its last flag, which makes this menu dynamic.
    registrar.RegisterMenu(8, "Dynamic_Menu", true, true);
    return XSI::CStatus::OK;
}

// Serves both menus. The label starts with the name of the menu that the context carries as its
// source, which lets the test tell the two entries apart.
XSI::CStatus InitMenu(XSI::CRef& context) {
    ++initCalls;
    XSI::Menu menu(XSI::Context(context).GetSource());
    XSI::MenuItem item;
    menu.AddCallbackItem(menu.GetName() + " item", "OnChosen", item);
    return XSI::CStatus::OK;
}

// Answers False instead of OK, so the test can see that the callback's own status is what
// ChooseMenuItem hands back.
XSI::CStatus OnChosen(XSI::CRef& context) {
    chosenSource = XSI::MenuItem(XSI::Context(context).GetSource()).GetName().Str();
    return XSI::CStatus::False;
}

void* Resolve(const std::string& name) {
    if (name == "XSILoadPlugin") return reinterpret_cast<void*>(&Load);
    if (name == "Fixed_Menu_Init" || name == "Dynamic_Menu_Init") return reinterpret_cast<void*>(&InitMenu);
    if (name == "OnChosen") return reinterpret_cast<void*>(&OnChosen);
    return nullptr;
}

TEST(MenuTest, MenusAreFilledByTheirPluginAndChoosingAnItemCallsItsCallback) {
    std::string error;
    ASSERT_TRUE(XSI::host::LoadPluginWith("fake", Resolve, error)) << error;
    EXPECT_EQ(initCalls, 2);
    const std::vector<XSI::host::MenuEntry> entries = XSI::host::MenuEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].anchor, 7);
    EXPECT_EQ(entries[0].label, "Fixed_Menu item");
    EXPECT_EQ(entries[1].label, "Dynamic_Menu item");
    EXPECT_EQ(entries[1].callback, "OnChosen");
    EXPECT_EQ(initCalls, 3);  // the dynamic menu, filled again for being shown

    XSI::CStatus status;
    EXPECT_TRUE(XSI::host::ChooseMenuItem("Fixed_Menu item", status));
    EXPECT_EQ(status, XSI::CStatus::False);
    EXPECT_EQ(chosenSource, "Fixed_Menu item");
    // An unknown label is told by the return value.
    EXPECT_FALSE(XSI::host::ChooseMenuItem("No such item", status));

    XSI::host::UnloadPlugins();
    EXPECT_TRUE(XSI::host::MenuEntries().empty());
}

}  // namespace
