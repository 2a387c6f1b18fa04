// `ostrake --version`: the versions it names are those the build used, and the command prints
// them without loading anything.
#include <gtest/gtest.h>

#include <OpenEXR/OpenEXRConfig.h>
#include <assimp/version.h>
#include <png.h>
#include <simdjson.h>
#include <xxhash.h>

#include <CLI/Version.hpp>
#include <nlohmann/json.hpp>
#include <map>
#include <opensubdiv/version.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_ostrake.h"
#include "export/common/scene_file_frame.h"
#include "version.h"

namespace ostrake::testing {
namespace {

std::string Dotted(unsigned major, unsigned minor, unsigned patch) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// The version="..." of the start tag that frames every scene file the plug-in writes.
std::string WrittenSceneFormat() {
    const std::string start(kSceneStart);
    const std::string attribute = "<scene version=\"";
    const size_t from = start.find(attribute) + attribute.size();
    return start.substr(from, start.find('"', from) - from);
}

TEST(app_version, NamesTheSceneFormatThePluginWrites) {
    EXPECT_EQ(cli::kSceneFormatVersion, WrittenSceneFormat());
    EXPECT_NE(cli::VersionText().find("\nscene format " + WrittenSceneFormat() + "\n"), std::string::npos)
        << cli::VersionText();
}

// The "  NAME  VERSION" lines after "built with:", by name.
std::map<std::string, std::string> ListedLibraries(const std::string& text) {
    std::map<std::string, std::string> listed;
    std::istringstream lines(text.substr(text.find("built with:\n") + std::string("built with:\n").size()));
    std::string name, version;
    while (lines >> name >> version) listed[name] = version;
    return listed;
}

// The versions come from what CMake found; each must be the one of the headers (assimp: of the
// library) that the build compiled against.
TEST(app_version, EachLibraryHasTheVersionOfItsOwnHeaders) {
    const std::map<std::string, std::string> expected = {
        {"assimp", Dotted(aiGetVersionMajor(), aiGetVersionMinor(), aiGetVersionPatch())},
        {"OpenSubdiv", Dotted(OPENSUBDIV_VERSION_MAJOR, OPENSUBDIV_VERSION_MINOR, OPENSUBDIV_VERSION_PATCH)},
        {"libpng", PNG_LIBPNG_VER_STRING},
        {"nlohmann-json", Dotted(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH)},
        {"CLI11", CLI11_VERSION},
        {"simdjson", Dotted(simdjson::SIMDJSON_VERSION_MAJOR, simdjson::SIMDJSON_VERSION_MINOR,
                            simdjson::SIMDJSON_VERSION_REVISION)},
        {"xxHash", Dotted(XXH_VERSION_MAJOR, XXH_VERSION_MINOR, XXH_VERSION_RELEASE)},
        {"OpenEXR", OPENEXR_VERSION_STRING},
    };
    EXPECT_EQ(ListedLibraries(cli::VersionText()), expected) << cli::VersionText();
    std::map<std::string, std::string> table;
    for (const cli::LibraryVersion& built : cli::BuiltWithLibraries()) table[built.name] = built.version;
    EXPECT_EQ(table, expected);
}

TEST(app_version, TheFirstLineIsTheProgramAndItsVersion) {
    const std::string text = cli::VersionText();
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_TRUE(first.starts_with("ostrake ")) << first;
    EXPECT_GT(first.size(), std::string("ostrake ").size()) << "no version";
    EXPECT_TRUE(text.ends_with("\n"));
}

// The command prints the text and nothing else, and loads no plug-in for it.
TEST(app_version, TheCommandPrintsTheTextWithoutThePlugin) {
    const OstrakeRun run = RunOstrake({"--version"}, RunOptions({}, {"OSTRAKE_PLUGIN=/nonexistent/libnone.so"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, cli::VersionText());
    EXPECT_EQ(run.err, "");
}

// Only the whole command line "--version" asks for it; elsewhere the option is the parser's to refuse.
TEST(app_version, TheOptionBesideACommandIsAUsageError) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version", "export"}, std::vector<std::string>{"export", "--version"}}) {
        const OstrakeRun run = RunOstrake(arguments);
        EXPECT_EQ(run.exitStatus, 2) << arguments.front() << " " << arguments.back();
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace ostrake::testing
