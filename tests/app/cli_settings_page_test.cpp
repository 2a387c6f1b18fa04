// `ostrake settings` shows the settings page as the host draws it: as text, and as HTML.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// Runs the settings command in a fresh temporary folder and checks its exit status, both output
// streams and the files it leaves behind. The text page is compared with a golden file or searched
// for fragments through Has, while the HTML page is parsed with pugixml and queried by the
// data-param attribute of its controls. Changes are passed as --set options, so each test sees the
// page as it stands after them. The unload message is informational, so the tests that look for it
// pass -v.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The line break belongs to the constant, so that it can be compared with the exact end of
// standard error.
constexpr const char* kUnloaded = "INFO: Ostrake has been unloaded.\n";

// Fixed installation paths, so that the page's path defaults read the same on every machine.
RunOptions FixedPaths(const fs::path& folder) {
    // The second argument holds environment entries of the form NAME=VALUE for the run. The golden
    // page relies on them, because defaults that contain a path would otherwise change with the
    // installation.
    return RunOptions(folder, {"OSTRAKE_USER_PATH=/users/artist", "OSTRAKE_ADDON_PATH=/opt/host/addons"});
}

TEST(app_cli_settings_page, PrintsTheSampleScenesPageAsThePersonSeesIt) {
    TempFolder temp;
    const std::string sample = (fs::path(OSTRAKE_SOURCE_DIR) / "scenes" / "sample.scene.json").string();
    const OstrakeRun run = RunOstrake({"settings", sample, "--plugin", OSTRAKE_PLUGIN_LIBRARY}, FixedPaths(temp.Path()));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Without -v the unload message stays hidden too, so a clean run prints nothing here.
    EXPECT_EQ(run.err, "") << "by default only warnings and errors are printed";
    EXPECT_TRUE(MatchesGolden(run.out, "settings-page-sample/page.txt"));
    EXPECT_TRUE(FolderEntries(temp.Path()).empty()) << "settings wrote a file";
}

// Each --set is a change on the page: logged, and the visibility rules follow it.
TEST(app_cli_settings_page, ChangesAreMadeOnThePageBeforeItIsPrinted) {
    TempFolder temp;
    const OstrakeRun before = RunOstrake({"settings"}, {temp.Path()});
    ASSERT_EQ(before.exitStatus, 0) << before.err;
    const OstrakeRun run = RunOstrake(
        {"settings", "--set", "save_tga=true", "--set", "mode_rtga=0", "--set", "bsurfaceint=2", "--set", "bsampler=0",
         "--set", "Width=1920", "-v"},
        {temp.Path()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The comparison is exact: one line for each --set, in the order of the command line, and the
    // unload message after them. An extra warning would fail it.
    EXPECT_EQ(run.err,
              "INFO: Parameter Changed: save_tga\nINFO: Parameter Changed: mode_rtga\nINFO: Parameter Changed: bsurfaceint\n"
              "INFO: Parameter Changed: bsampler\nINFO: Parameter Changed: Width\n" +
                  std::string(kUnloaded));
    // One fragment is looked for in both runs, with a flag for whether each page should hold it.
    struct Shown {
        std::string text;
        bool before, after;
    };
    // A false flag says only that this exact text is missing. "Width [640]" goes because the value
    // became 1920, whereas "Samples per Pixel [2]" goes once bsampler=0 selects Independent.
    // "Strict Surface Normals" stays on both pages as a control that the changes must not remove.
    const std::vector<Shown> cases = {
        {"Width [640]", true, false},          {"Width [1920]", false, true},
        {"[x] TGA", false, true},              {"Mode [Y v]", false, true},
        {"Integrator [Directlighting v]", true, false}, {"Integrator [Pathtracing v]", false, true},
        {"Maximun depth [10]", false, true},   {"Strict Surface Normals", true, true},
        {"Sampler [Independent v]", false, true}, {"Samples per Pixel [2]", true, false},
    };
    for (const Shown& shown : cases) {
        EXPECT_EQ(Has(before.out, shown.text), shown.before) << shown.text << "\n" << before.out;
        EXPECT_EQ(Has(run.out, shown.text), shown.after) << shown.text << "\n" << run.out;
    }
}

// Columns on a terminal: one per UTF-8 character.
size_t Columns(const std::string& line) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking them with 0xC0 gives 0x80, and
    // only the other bytes are counted. For "é", stored as C3 A9, the first byte counts and the
    // second does not, which makes one column.
    return static_cast<size_t>(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A value with a line break, a tab or letters beyond ASCII stays on its line inside its frame.
TEST(app_cli_settings_page, StrangeValuesKeepTheFramesWhole) {
    TempFolder temp;
    // The argument carries a real line break and a real tab; the page must show them as backslash
    // escapes.
    const OstrakeRun run = RunOstrake({"settings", "--set", "bmatPreview=two\nlines\tand a tab", "--set",
                                       "bmatPreviewExport=/rendus/été/aperçu.xml"},
                                      {temp.Path()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::vector<std::string> frame;
    std::istringstream lines(run.out.substr(run.out.find("Materials\n")));
    // emplace_back returns the new string, so the tab's name is read straight into the first
    // element.
    std::getline(lines, frame.emplace_back());
    // Collects lines up to the title of the next frame, "+- Load", or to the end of the output.
    for (std::string line; std::getline(lines, line) && !line.starts_with("+- Load");) frame.push_back(line);
    frame.erase(frame.begin(), frame.begin() + 2);  // the tab's name and underline
    // A minimum size keeps the width check below from passing on a frame with hardly any lines.
    ASSERT_GE(frame.size(), 5u) << run.out;
    // After the erase the front line is the first of the frame, and its width is the measure for
    // the rest.
    for (const std::string& line : frame) EXPECT_EQ(Columns(line), Columns(frame.front())) << line << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, "| Material preview [two\\nlines\\tand a tab]")) << run.out;
    EXPECT_TRUE(Has(run.out, "| Export to file [/rendus/été/aperçu.xml] [...]")) << run.out;
}

// The plug-in is unloaded at the end of every run that loaded it, whatever the outcome (its
// message shows with --verbose).
TEST(app_cli_settings_page, UnloadMessageClosesEveryRun) {
    TempFolder temp;
    const std::string scene = FixtureScene("quad_and_camera.scene.json");
    // Successful runs stand beside failing ones: an unknown setting, a missing scene and a scene
    // without a camera. The exit status is left unchecked because it differs between them.
    const std::vector<std::vector<std::string>> runs = {
        {"settings"},
        {"settings", "--parameters"},
        {"settings", "--html", temp / "page.html"},
        {"settings", "--set", "nosuch=1"},
        {"settings", temp / "missing.scene.json"},
        {"export", scene, "-o", temp / "out.xml"},
        {"export", scene, "-o", temp / "anim.xml", "--anim"},
        {"export", FixtureScene("no_camera.scene.json"), "-o", temp / "none.xml"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        std::vector<std::string> verbose = arguments;
        verbose.push_back("-v");
        const OstrakeRun run = RunOstrake(verbose, {temp.Path()});
        // Guards the subtraction below: the sizes are unsigned, so a shorter output would wrap
        // round to a huge position.
        ASSERT_GE(run.err.size(), std::string(kUnloaded).size()) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - std::string(kUnloaded).size()), kUnloaded) << run.err;
        // find gives the first occurrence, so when that is also the closing one, the message
        // appears just once.
        EXPECT_EQ(run.err.find(kUnloaded), run.err.size() - std::string(kUnloaded).size()) << "unloaded twice";
    }
}

// The HTML names each control's parameter; values are escaped, so that they read back exactly.
TEST(app_cli_settings_page, HtmlPageHoldsTheVisibleControlsWithTheirValues) {
    TempFolder temp;
    // Holds the characters that markup must escape: angle brackets, an ampersand and both kinds of
    // quote.
    const std::string output = "/renders/<a & \"b\">'s/shot.xml";
    const OstrakeRun run = RunOstrake(
        {"settings", "--set", "fileExport=" + output, "--set", "save_exr=true", "--html", temp / "page.html"}, {temp.Path()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // fileExport is only a value on the page, so nothing may be written to the path it names.
    EXPECT_EQ(FolderEntries(temp.Path()), std::set<std::string>{"page.html"});

    pugi::xml_document page;
    const pugi::xml_parse_result parsed = page.load_file((temp.Path() / "page.html").c_str());
    // pugixml reads XML, so the page has to parse as XML as well as serve as HTML.
    ASSERT_TRUE(parsed) << parsed.description();
    const pugi::xml_node file = page.select_node("//div[@data-param='fileExport']/input").node();
    // A query without a match yields a null node whose attribute reads as "", so a missing control
    // fails the comparison instead of crashing.
    EXPECT_EQ(std::string(file.attribute("value").value()), output);
    EXPECT_TRUE(page.select_node("//div[@data-param='mode_Znorm']/select/option[@selected]"));
    EXPECT_EQ(std::string(page.select_node("//div[@data-param='mode_Znorm']/select/option[@selected]").node().child_value()),
              "None");
    // save_tga is not set in this run, so the TGA mode must be absent from the page, not merely
    // hidden by styling.
    EXPECT_FALSE(page.select_node("//*[@data-param='mode_rtga']"));
    EXPECT_TRUE(page.select_node("//div[@data-param='save_png']//input[@type='checkbox'][@checked]"));
    EXPECT_EQ(page.select_nodes("//button[@data-button='render_vel']").size(), 2u);
    EXPECT_EQ(std::string(page.select_node("//label[@for='tab-2']").node().child_value()), "General ");
}

// A page that cannot be written says why, exits with 1, and leaves what was there.
TEST(app_cli_settings_page, HtmlThatCannotBeWrittenIsReported) {
    TempFolder temp;
    // A folder at the output path and, below, a plain file where a parent folder is needed give
    // two different system errors.
    fs::create_directories(temp.Path() / "taken");
    WriteFile(temp.Path() / "file", "a file");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {temp / "taken", "cannot write " + temp / "taken" + ": Is a directory"},
        {temp / "file/page.html",
         "cannot make the folder " + temp / "file" + " for " + temp / "file/page.html" + ": Not a directory"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        const OstrakeRun run = RunOstrake({"settings", "--html", path}, {temp.Path()});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(Has(run.err, "ostrake: " + message + "\n")) << run.err;
        EXPECT_EQ(FolderEntries(temp.Path()), (std::set<std::string>{"taken", "file"}));
        // Looks inside the folder as well, where a partly written page could have been left.
        EXPECT_TRUE(fs::is_empty(temp.Path() / "taken"));
    }
}

// The missing folders of the page's path are made, as for every other output.
TEST(app_cli_settings_page, HtmlMakesTheMissingFolders) {
    TempFolder temp;
    // The relative path is resolved against the temporary folder, in which the program runs.
    const OstrakeRun run = RunOstrake({"settings", "--html", "pages/new/page.html"}, {temp.Path()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "Wrote pages/new/page.html\n");
    EXPECT_EQ(FolderEntries(temp.Path() / "pages/new"), std::set<std::string>{"page.html"});
}

}  // namespace
}  // namespace ostrake::testing
