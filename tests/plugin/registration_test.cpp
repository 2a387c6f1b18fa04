// What the plug-in registers when the host loads it, and what it says when unloaded.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "plugins/plugin_host.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

class RegistrationTest : public PluginTest {};

TEST_F(RegistrationTest, RegistersThePluginItsPropertyAndItsMenuOnly) {
    const std::vector<XSI::host::PluginRegistration> plugins = XSI::host::LoadedPlugins();
    // Fatal, because plugins[0] below needs an element to refer to.
    ASSERT_EQ(plugins.size(), 1u);
    const XSI::host::PluginRegistration& plugin = plugins[0];
    EXPECT_EQ(plugin.name, "Ostrake");
    EXPECT_EQ(plugin.majorVersion, 1);
    EXPECT_EQ(plugin.minorVersion, 0);
    EXPECT_FALSE(plugin.author.empty());
    // Passes for any address that contains ".example"; a failure prints the value.
    EXPECT_NE(plugin.email.find(".example"), std::string::npos) << plugin.email;
    EXPECT_NE(plugin.url.find(".example"), std::string::npos) << plugin.url;
    // Compares the whole list, so one more registered property would fail too.
    EXPECT_EQ(plugin.properties, std::vector<std::string>{"Ostrake"});
    ASSERT_EQ(plugin.menus.size(), 1u);
    EXPECT_EQ(plugin.menus[0].anchor, 302);
    EXPECT_EQ(plugin.menus[0].name, "Ostrake_Menu");
    EXPECT_FALSE(plugin.menus[0].displayName);
    EXPECT_FALSE(plugin.menus[0].dynamic);

    // The menu as the host lists it: the registration checked above has to yield exactly one item,
    // bound to its callback by name.
    const std::vector<XSI::host::MenuEntry> entries = XSI::host::MenuEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].anchor, 302);
    EXPECT_EQ(entries[0].menu, "Ostrake_Menu");
    EXPECT_EQ(entries[0].label, "Ostrake");
    EXPECT_EQ(entries[0].callback, "OnOstrake_MenuClicked");
}

TEST_F(RegistrationTest, UnloadLogsTheUnloadMessageOnceAndTakesTheMenuAway) {
    XSI::host::UnloadPlugins();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Ostrake has been unloaded."});
    EXPECT_EQ(CountLogged("Ostrake has been unloaded.", 8), 1);
    EXPECT_TRUE(XSI::host::MenuEntries().empty());
    XSI::CStatus status;
    // With the plug-in gone the item cannot be found, so the call itself returns false; status is
    // not looked at.
    EXPECT_FALSE(XSI::host::ChooseMenuItem("Ostrake", status));

    // Back for the tests that follow in this program.
    std::string error;
    // dlsym with RTLD_DEFAULT finds the plug-in's functions among the symbols already loaded in
    // this process. The checks above are non-fatal, so the reload is reached even when one of them
    // fails.
    ASSERT_TRUE(XSI::host::LoadPluginWith(
        "ostrake (in-process)", [](const std::string& name) { return dlsym(RTLD_DEFAULT, name.c_str()); }, error))
        << error;
    EXPECT_EQ(XSI::host::MenuEntries().size(), 1u);
}

}  // namespace
}  // namespace ostrake::testing
