// `ostrake settings`, and the plug-in library that the commands load.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct ListedSetting {
    std::string type, defaultText, range;
};

// The rows of the settings table, by name; a string default keeps its quotes.
std::map<std::string, ListedSetting> ListedSettings(const std::string& listing) {
    static const std::regex row(R"(^(\S+)  +(bool|int|float|string)  +("(?:[^"\\]|\\.)*"|\S+)(?:  +(.+))?$)");
    std::map<std::string, ListedSetting> settings;
    std::istringstream lines(listing);
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (!inTable) {
            inTable = line.starts_with("NAME ");
            continue;
        }
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, row)) << "not a settings row: " << line;
        if (!match.empty()) settings[match[1]] = {match[2], match[3], match[4]};
    }
    return settings;
}

std::string Unquoted(const std::string& text) {
    if (text.size() < 2 || text.front() != '"') return text;
    std::string plain;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        plain += text[i];
    }
    return plain;
}

TEST(app_cli_settings, ListsEachParameterWithTypeDefaultAndRange) {
    TempFolder temp;
    const OstrakeRun run = RunOstrake({"settings", "--parameters"}, {temp.Path()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::map<std::string, ListedSetting> settings = ListedSettings(run.out);
    const std::vector<std::pair<std::string, ListedSetting>> expected = {
        {"use_hidden_obj", {"bool", "true", ""}},
        {"use_hidden_surf", {"bool", "false", ""}},
        {"Width", {"int", "640", "0..2048"}},
        {"bRRStartingDepth", {"int", "1", "-1..10"}},
        {"bsampler", {"int", "2", "0..10"}},
        {"gamma", {"float", "2.2", "0..10"}},
        {"bframestep", {"int", "1", "1..100"}},
        // A new property's output goes to the user's folder: the working folder here.
        {"fileExport", {"string", "\"" + (temp / "tmp.xml") + "\"", ""}},
    };
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        auto found = settings.find(name);
        ASSERT_NE(found, settings.end()) << run.out;
        EXPECT_EQ(found->second.type, want.type);
        EXPECT_EQ(found->second.defaultText, want.defaultText);
        EXPECT_EQ(found->second.range, want.range);
    }
    EXPECT_TRUE(FolderEntries(temp.Path()).empty()) << "settings wrote a file";
}

// The listed default lies within the listed range (or there is none).
bool DefaultWithinRange(const ListedSetting& setting) {
    const size_t dots = setting.range.find("..");
    if (dots == std::string::npos) return true;
    const double value = std::stod(setting.defaultText);
    return value >= std::stod(setting.range.substr(0, dots)) && value <= std::stod(setting.range.substr(dots + 2));
}

// What the list says is what --set takes: every listed default is accepted, unless it lies
// outside the listed hard range (the plug-in keeps some such defaults); that one is refused.
TEST(app_cli_settings, ListedDefaultsAreAcceptedBySetWithinTheirRange) {
    TempFolder temp;
    const OstrakeRun listing = RunOstrake({"settings", "--parameters"}, {temp.Path()});
    ASSERT_EQ(listing.exitStatus, 0) << listing.err;
    const std::map<std::string, ListedSetting> settings = ListedSettings(listing.out);
    ASSERT_FALSE(settings.empty()) << listing.out;

    const std::string scene = FixtureScene("quad_and_camera.scene.json");
    std::vector<std::string> accepted = {"export", scene, "-v"};
    for (const auto& [name, setting] : settings) {
        const std::string assignment = name + "=" + Unquoted(setting.defaultText);
        if (DefaultWithinRange(setting)) {
            accepted.insert(accepted.end(), {"--set", assignment});
            continue;
        }
        SCOPED_TRACE(assignment);
        const OstrakeRun refused = RunOstrake({"export", scene, "-o", temp / "out.xml", "--set", assignment}, {temp.Path()});
        EXPECT_EQ(refused.exitStatus, 2);
        EXPECT_TRUE(Has(refused.err, "ostrake: --set " + assignment + ": value " + setting.defaultText + " is outside " +
                                         setting.range + "\n"))
            << refused.err;
    }
    // Last, so that it wins over the listed default of fileExport.
    accepted.insert(accepted.end(), {"--set", "fileExport=" + (temp / "out.xml")});
    const OstrakeRun run = RunOstrake(accepted, {temp.Path()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    for (const auto& [name, setting] : settings) {
        if (!DefaultWithinRange(setting)) continue;
        EXPECT_TRUE(Has(run.err, "INFO: Parameter Changed: " + name + "\n")) << name << " was not changed";
    }
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "out.xml"));
}

TEST(app_cli_plugin, LibraryIsChosenByOptionThenEnvironmentThenBesideTheProgram) {
    TempFolder temp;
    struct Case {
        std::vector<std::string> plugin;
        std::vector<std::string> environment;
        int exitStatus;
        std::string named;  // the library that a failure names
    };
    const std::vector<Case> cases = {
        {{}, {}, 0, ""},
        {{"--plugin", OSTRAKE_PLUGIN_LIBRARY}, {}, 0, ""},
        {{"--plugin", "/nonexistent/libnone.so"}, {}, 2, "/nonexistent/libnone.so"},
        {{}, {"OSTRAKE_PLUGIN=/nonexistent/libenv.so"}, 2, "/nonexistent/libenv.so"},
        {{"--plugin", OSTRAKE_PLUGIN_LIBRARY}, {"OSTRAKE_PLUGIN=/nonexistent/libenv.so"}, 0, ""},
        {{"--plugin", "/nonexistent/libnone.so"}, {"OSTRAKE_PLUGIN=" OSTRAKE_PLUGIN_LIBRARY}, 2, "/nonexistent/libnone.so"},
    };
    for (const Case& choice : cases) {
        SCOPED_TRACE(::testing::PrintToString(choice.plugin) + " " + ::testing::PrintToString(choice.environment));
        std::vector<std::string> arguments = {"settings"};
        arguments.insert(arguments.end(), choice.plugin.begin(), choice.plugin.end());
        const OstrakeRun run = RunOstrake(arguments, {temp.Path(), choice.environment});
        EXPECT_EQ(run.exitStatus, choice.exitStatus) << run.err;
        if (!choice.named.empty()) {
            EXPECT_TRUE(Has(run.err, "ostrake: cannot load plug-in " + choice.named)) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
}

// Without option and variable, a libostrake.so beside the program comes first, then one in the
// program's parent folder: a copy of the program finds the (broken) library placed there.
TEST(app_cli_plugin, LibraryBesideTheProgramComesBeforeTheParentFolders) {
    TempFolder temp;
    const std::filesystem::path program = temp.Path() / "bin" / "ostrake";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(OSTRAKE_CLI_PATH, program);
    const std::string parentLibrary = temp / "libostrake.so", besideLibrary = (temp.Path() / "bin" / "libostrake.so").string();
    WriteFile(parentLibrary, "not a library");
    const OstrakeRun fromParent = RunOstrake({"settings"}, RunOptions(temp.Path()).Program(program.string()));
    EXPECT_EQ(fromParent.exitStatus, 2);
    EXPECT_TRUE(Has(fromParent.err, "ostrake: cannot load plug-in " + parentLibrary + ": ")) << fromParent.err;

    WriteFile(besideLibrary, "not a library either");
    const OstrakeRun beside = RunOstrake({"settings"}, RunOptions(temp.Path()).Program(program.string()));
    EXPECT_EQ(beside.exitStatus, 2);
    EXPECT_TRUE(Has(beside.err, "ostrake: cannot load plug-in " + besideLibrary + ": ")) << beside.err;
}

}  // namespace
}  // namespace ostrake::testing
