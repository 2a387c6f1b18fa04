// The HTML settings page opened in a real browser (headless chromium): the DOM that the browser
// builds holds every control of the default page and none of the hidden ones, and the page
// draws as something other than a blank picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "png_picture.h"
#include "run_ostrake.h"
#include "support/files.h"
#include "support/tools.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// A file URL, every byte outside the unreserved set percent-encoded (the test folder's name
// holds a blank and a non-ASCII letter).
std::string FileUrl(const fs::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += std::string("%") + hex[c >> 4] + hex[c & 0xF];
        }
    }
    return url;
}

// Runs headless chromium with a fresh profile, at most two minutes.
OstrakeRun RunChromium(const TempFolder& temp, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"120", FindProgram("chromium"), "--headless", "--disable-gpu", "--no-first-run",
                                        "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                        "--user-data-dir=" + (temp / "profile")};
    if (geteuid() == 0) command.push_back("--no-sandbox");  // the sandbox refuses to run as root
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunOstrake(command, RunOptions(temp.Path()).Program(FindProgram("timeout")));
}

// The values of one attribute over a DOM text, with how often each occurs.
std::map<std::string, int> AttributeValues(const std::string& dom, const std::string& attribute) {
    std::map<std::string, int> values;
    const std::regex pattern(attribute + "=\"([^\"]*)\"");
    for (auto match = std::sregex_iterator(dom.begin(), dom.end(), pattern); match != std::sregex_iterator(); ++match) {
        ++values[(*match)[1]];
    }
    return values;
}

// The default page: what the rules leave on it for a new property's values.
const std::set<std::string> kDefaultControls = {
    "Width", "Height", "gamma", "save_tga", "save_exr", "save_png_16", "mode_rpng", "png_gamut", "save_png", "fileExport", "bcamera",
    "use_hidden_obj", "use_hidden_cam", "use_hidden_light", "use_hidden_surf", "bplymesh", "smooth_mesh", "over_geo",
    "bhaircurves",
    "brmode", "bengine", "bthreads", "loglevel", "binPath", "bservers", "bframestep",
    "bsurfaceint", "bStricSurfNormals", "bsampler", "pixelsamples", "bfilter",
    "bmatPreview", "bmatPreviewExport", "blxs_file",
};
const std::map<std::string, int> kDefaultButtons = {
    {"export_vel", 2}, {"render_vel", 2}, {"render_ani", 1}, {"export_ani", 1},
    {"blpreview", 1},  {"bExportPrev", 1}, {"bre_render", 1},
};

TEST(app_settings_page_browser, ChromiumShowsEveryControlOfTheDefaultPageAndDrawsIt) {
    OSTRAKE_REQUIRE_TOOL("chromium", "chromium --version");
    TempFolder temp;
    const fs::path page = temp.Path() / "settings page.html";
    const OstrakeRun written = RunOstrake({"settings", "--html", page.string()}, {temp.Path()});
    ASSERT_EQ(written.exitStatus, 0) << written.err;

    const OstrakeRun dom = RunChromium(temp, {"--dump-dom", FileUrl(page)});
    ASSERT_EQ(dom.exitStatus, 0) << dom.err;
    ASSERT_TRUE(dom.out.find("</html>") != std::string::npos) << "no DOM came back:\n" << dom.out << dom.err;
    std::set<std::string> controls;
    for (const auto& [name, count] : AttributeValues(dom.out, "data-param")) {
        EXPECT_EQ(count, 1) << name;
        controls.insert(name);
    }
    EXPECT_EQ(controls, kDefaultControls);
    EXPECT_EQ(AttributeValues(dom.out, "data-button"), kDefaultButtons);
    EXPECT_EQ(AttributeValues(dom.out, "data-tab"),
              (std::map<std::string, int>{{"Main", 1}, {"General ", 1}, {"Render ", 1}, {"Materials", 1}, {"About", 1}}));

    const fs::path screenshot = temp.Path() / "page.png";
    const OstrakeRun shot = RunChromium(temp, {"--window-size=700,600", "--screenshot=" + screenshot.string(), FileUrl(page)});
    ASSERT_EQ(shot.exitStatus, 0) << shot.err;
    const Picture picture = ReadPicture(screenshot);
    EXPECT_EQ(picture.width, 700u);
    EXPECT_EQ(picture.height, 600u);
    // Frames, text and controls in several colours, not one plain fill.
    EXPECT_GT(std::set<uint32_t>(picture.pixels.begin(), picture.pixels.end()).size(), 20u);
}

}  // namespace
}  // namespace ostrake::testing
