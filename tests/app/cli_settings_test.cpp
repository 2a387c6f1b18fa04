// `ostrake settings`, and the plug-in library that the commands load.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

// Checks the settings table that the program prints with --parameters, and which plug-in library
// it loads. ListedSettings parses the table into a map by name, and the tests compare entries with
// expected rows, check list values against their range and feed the listed defaults back through
// --set. The plug-in tests vary the option, the environment variable and the files near the
// program, then read the chosen path from the load error. Runs use a temporary folder.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text is kept as printed, and range stays empty for a row without one. The default for values
// lets the expected rows below give only the first three members.
struct ListedSetting {
    std::string type, defaultText, range;
    std::map<std::string, std::string> values = {};  // a list's values as listed, with their labels
};

// The rows of the settings table, by name; a string default keeps its quotes. The indented
// lines below a row are its list's values.
std::map<std::string, ListedSetting> ListedSettings(const std::string& listing) {
    // Columns are separated by two or more spaces: name, type, default and an optional range. The
    // quoted form is tried first, so a string default may contain spaces and escaped quotes.
    // "Width  int  640  0..2048" yields Width, int, 640 and 0..2048.
    static const std::regex row(R"(^(\S+)  +(bool|int|float|string)  +("(?:[^"\\]|\\.)*"|\S+)(?:  +(.+))?$)");
    // A value line starts with at least four spaces, while a row must start with a non-space, so
    // no line fits both patterns. The value is a quoted string or a whole number, followed by two
    // spaces and its label.
    static const std::regex value(R"(^    +("(?:[^"\\]|\\.)*"|-?[0-9]+)  (\S.*)$)");
    std::map<std::string, ListedSetting> settings;
    std::istringstream lines(listing);
    bool inTable = false;
    // Points into the map at the latest row. Pointers to std::map elements stay valid while
    // further rows are inserted.
    ListedSetting* last = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (!inTable) {
            // Lines before the header, and the header itself, are passed over.
            inTable = line.starts_with("NAME ");
            continue;
        }
        std::smatch match;
        if (last != nullptr && std::regex_match(line, match, value)) {
            // emplace keeps the first entry and returns false for a repeated value, which is then
            // reported.
            EXPECT_TRUE(last->values.emplace(match[1], match[2]).second) << "a value twice: " << line;
            continue;
        }
        EXPECT_TRUE(std::regex_match(line, match, row)) << "not a settings row: " << line;
        // After a line that is no row, last becomes null, so value lines under it are reported too
        // and not credited to the previous setting. An unmatched range group converts to an empty
        // string.
        last = match.empty() ? nullptr : &(settings[match[1]] = {match[2], match[3], match[4], {}});
    }
    return settings;
}

// Turns a listed string default back into the plain value. The outer quotes go, and a backslash is
// dropped while the character after it is kept, so "a\"b" in quotes becomes a"b. Text that does
// not start with a quote, such as 640, is returned unchanged.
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
    // A sample of each type, not the full table; ListedSettings has already checked that each
    // table line has a known form.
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
        // Stops here when the name is missing, since the lines below dereference the iterator.
        ASSERT_NE(found, settings.end()) << run.out;
        EXPECT_EQ(found->second.type, want.type);
        EXPECT_EQ(found->second.defaultText, want.defaultText);
        EXPECT_EQ(found->second.range, want.range);
    }
    EXPECT_TRUE(FolderEntries(temp.Path()).empty()) << "settings wrote a file";
}

// A setting that the page shows as a list has each value listed with the list's label, in the
// range of the setting (a string's in quotes: the scene's cameras); others have none.
TEST(app_cli_settings, ListsWhatEachValueOfAListMeans) {
    TempFolder temp;
    // The scene is given so that bcamera has cameras to list.
    const OstrakeRun run = RunOstrake({"settings", "--parameters", FixtureScene("quad_and_camera.scene.json")}, {temp.Path()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::map<std::string, ListedSetting> settings = ListedSettings(run.out);
    // The key of a string value keeps its quotes, as in "Camera" for bcamera, while the label is
    // bare.
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"bsurfaceint", "0", "Ambient Occlusion"}, {"bsurfaceint", "1", "Directlighting"},
        {"bsurfaceint", "13", "Energy Redist.(ERPT)"}, {"bsampler", "0", "Independent"},
        {"bsampler", "5", "Sobol (QMC)"}, {"bfilter", "4", "Catmull"},
        {"brmode", "1", "Console"}, {"mode_Znorm", "2", "None"},
        {"bcamera", "\"Camera\"", "Camera"},
    };
    for (const auto& [name, value, label] : expected) {
        SCOPED_TRACE(name + " " + value);
        ASSERT_TRUE(settings.contains(name)) << run.out;
        // A missing value is compared as an empty label, so the failure shows the expected label
        // instead of an exception from at().
        EXPECT_EQ(settings.at(name).values.contains(value) ? settings.at(name).values.at(value) : "", label);
    }
    for (const auto& [name, setting] : settings) {
        SCOPED_TRACE(name);
        // Settings without a list have nothing to check, and the values of a string list are not
        // numbers.
        if (setting.values.empty() || setting.type == "string") continue;
        EXPECT_EQ(setting.type, "int");
        const size_t dots = setting.range.find("..");
        ASSERT_NE(dots, std::string::npos);
        // For "0..10" the dots are at position 1, so the bounds are read from "0" and "10".
        // std::stoi stops at the first character that is not part of the number, so a trailing ",
        // or the default" does no harm.
        for (const auto& [value, label] : setting.values) {
            EXPECT_GE(std::stoi(value), std::stoi(setting.range.substr(0, dots))) << label;
            EXPECT_LE(std::stoi(value), std::stoi(setting.range.substr(dots + 2))) << label;
        }
    }
    // Exact counts catch values that the expected table does not name. bsampler lists 6 values
    // although its range is 0..10, so a number within the range need not have a label.
    EXPECT_EQ(settings.at("bsurfaceint").values.size(), 14u);
    EXPECT_EQ(settings.at("bsampler").values.size(), 6u);
    EXPECT_TRUE(settings.at("Width").values.empty());
}

// What the list says is what --set takes: every listed default is accepted, one outside its
// parameter's hard range too (the plug-in keeps such defaults; the range says so); another value
// outside is refused.
TEST(app_cli_settings, EveryListedDefaultIsAcceptedBySet) {
    TempFolder temp;
    const OstrakeRun listing = RunOstrake({"settings", "--parameters"}, {temp.Path()});
    ASSERT_EQ(listing.exitStatus, 0) << listing.err;
    const std::map<std::string, ListedSetting> settings = ListedSettings(listing.out);
    ASSERT_FALSE(settings.empty()) << listing.out;
    // The default of 200000 lies outside 0..20000, which is why the range text mentions it.
    EXPECT_EQ(settings.at("bcausticphotons").range, "0..20000, or the default");
    EXPECT_EQ(settings.at("bacmaxdepth").range, "0..10, or the default");

    const std::string scene = FixtureScene("quad_and_camera.scene.json");
    std::vector<std::string> accepted = {"export", scene, "-v"};
    // All defaults go into a single export. The quotes are removed because --set takes the bare
    // value.
    for (const auto& [name, setting] : settings) accepted.insert(accepted.end(), {"--set", name + "=" + Unquoted(setting.defaultText)});
    // Last, so that it wins over the listed default of fileExport.
    accepted.insert(accepted.end(), {"--set", "fileExport=" + (temp / "out.xml")});
    const OstrakeRun run = RunOstrake(accepted, {temp.Path()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    for (const auto& [name, setting] : settings) {
        // Assigning a parameter its own default must still be logged as a change; -v makes these
        // lines visible.
        EXPECT_TRUE(Has(run.err, "INFO: Parameter Changed: " + name + "\n")) << name << " was not changed";
    }
    // No -o is given, so the path comes from fileExport.
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "out.xml"));

    // The values sit right beside what is allowed: 200001 is one above the default, 20001 one
    // above the range, and -2 one below the default of -1. Only the exact default is excepted, not
    // the numbers between it and the range.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"bcausticphotons=200001", "value 200001 is outside 0..20000 and is not the default 200000"},
        {"bcausticphotons=20001", "value 20001 is outside 0..20000 and is not the default 200000"},
        {"bacmaxdepth=-2", "value -2 is outside 0..10 and is not the default -1"},
    };
    for (const auto& [assignment, why] : refused) {
        SCOPED_TRACE(assignment);
        const OstrakeRun run = RunOstrake({"export", scene, "-o", temp / "refused.xml", "--set", assignment}, {temp.Path()});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Has(run.err, "ostrake: --set " + assignment + ": " + why + "\n")) << run.err;
    }
}

TEST(app_cli_plugin, LibraryIsChosenByOptionThenEnvironmentThenBesideTheProgram) {
    TempFolder temp;
    struct Case {
        std::vector<std::string> plugin;
        std::vector<std::string> environment;
        int exitStatus;
        std::string named;  // the library that a failure names
    };
    // The last two rows show precedence. A good option wins over a broken variable, and a broken
    // option fails although the variable names a good library, so there is no falling back.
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
            // The page must not be started when the library cannot be loaded.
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
    // The program is copied because the search starts from its own folder; the copy can have other
    // neighbours than the built one.
    std::filesystem::copy_file(OSTRAKE_CLI_PATH, program);
    const std::string parentLibrary = temp / "libostrake.so", besideLibrary = (temp.Path() / "bin" / "libostrake.so").string();
    // A text file cannot be loaded, and the resulting error names the path that the search picked.
    WriteFile(parentLibrary, "not a library");
    // This run has to come before the second file is written, while the parent folder holds the
    // only candidate.
    const OstrakeRun fromParent = RunOstrake({"settings"}, RunOptions(temp.Path()).Program(program.string()));
    EXPECT_EQ(fromParent.exitStatus, 2);
    // The colon closes the path, and the loader's own explanation after it is not compared.
    EXPECT_TRUE(Has(fromParent.err, "ostrake: cannot load plug-in " + parentLibrary + ": ")) << fromParent.err;

    // Now both files exist, so the path in the message shows which folder is searched first.
    WriteFile(besideLibrary, "not a library either");
    const OstrakeRun beside = RunOstrake({"settings"}, RunOptions(temp.Path()).Program(program.string()));
    EXPECT_EQ(beside.exitStatus, 2);
    EXPECT_TRUE(Has(beside.err, "ostrake: cannot load plug-in " + besideLibrary + ": ")) << beside.err;
}

}  // namespace
}  // namespace ostrake::testing
