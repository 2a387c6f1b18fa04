#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/message_log.h"
#include "builder/scene_builder.h"
#include "support/files.h"
#include "xsi_ref.h"
#include "xsi_value.h"

namespace ostrake::testing {

// Base of the tests that drive the plug-in as the host does. The plug-in is loaded in-process
// once (its callbacks found by name among this program's symbols); every test starts with an
// empty log, a reset progress bar, the plug-in's initial settings and run state, and a fresh
// temporary folder as the user's installation path.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the settings property to the active scene's root and opens its page, as the menu
    // command does; fileExport then points into the temporary folder unless `keepDefaultOutput`.
    XSI::CRef AddSettingsProperty(bool keepDefaultOutput = false);
    // Adds a settings property of that name to the scene root without opening its page.
    XSI::CRef DefineSettingsProperty(const std::string& name = "Ostrake");
    // A parameter change on the settings page (the host sets the value and sends the event).
    void Set(const std::string& name, const XSI::CValue& value);
    void Press(const std::string& button);
    void OpenPage();

    // Messages of one severity (0: all), and whether a message was logged.
    std::vector<std::string> Messages(int severity = 0) const;
    bool Logged(const std::string& text, int severity = 0) const;
    int CountLogged(const std::string& text, int severity = 0) const;

    // A small scene with one visible mesh (a quad) under the root and a camera rig, activated.
    void BuildMinimalScene();

    TempFolder temp_;
    XSI::CRef property_;
};

}  // namespace ostrake::testing
