// The bundled sample scene exported whole, as `make demo` exports it: the scene file and every
// side file are the golden files kept beside the scene, so that a change of any byte anywhere
// shows here. UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "run_ostrake.h"
#include "support/files.h"
#include "support/tools.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// The source folder is written as "<source>" (the sample's texture is named by full path).
std::string WithSourceFolderAsToken(std::string text) {
    const std::string source = OSTRAKE_SOURCE_DIR;
    for (size_t at = text.find(source); at != std::string::npos; at = text.find(source, at)) {
        text.replace(at, source.size(), "<source>");
    }
    return text;
}

TEST(app_sample_scene, ExportsExactlyItsGoldenFiles) {
    TempFolder temp;
    const fs::path scenes = fs::path(OSTRAKE_SOURCE_DIR) / "scenes";
    const OstrakeRun run = RunOstrake({"export", (scenes / "sample.scene.json").string(), "-o", temp / "sample.xml"},
                                      RunOptions(temp.Path()));
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    const fs::path golden = scenes / "sample.golden";
    std::set<std::string> expected = FolderEntries(golden);
    expected.erase("README.md");
    const std::set<std::string> written = FolderEntries(temp.Path());
    if (!UpdatingGoldenFiles()) {
        EXPECT_EQ(written, expected);
    }
    for (const std::string& name : written) {
        EXPECT_TRUE(MatchesGoldenFile(WithSourceFolderAsToken(ReadFile(temp.Path() / name)), golden / name)) << name;
    }

    OSTRAKE_REQUIRE_TOOL("xmllint", "xmllint --version");
    EXPECT_EQ(std::system(("xmllint --noout '" + (temp / "sample.xml") + "'").c_str()), 0);
}

}  // namespace
}  // namespace ostrake::testing
