/*
 * Builds the input of the farm tests and checks their output. A copy of the bundled scene is
 * edited as JSON, so a test can shorten it without touching the source tree, and a finished job's
 * folder is compared with a whole export's.
 */
#include "farm_scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

#include "support/files.h"

namespace ostrake::testing {

namespace fs = std::filesystem;

fs::path WriteAnimatedSample(const fs::path& folder, int lastFrame) {
    const fs::path scenes = fs::path(OSTRAKE_SOURCE_DIR) / "scenes";
    nlohmann::json scene = nlohmann::json::parse(ReadFile(scenes / "sample.scene.json"));
    scene["playControl"]["out"] = lastFrame;
    for (nlohmann::json& object : scene["root"]["children"]) {
        if (object["name"] != "box") continue;
        // The number pairs stay arrays and the "keys" pair becomes an object: value -2.5 at frame
        // 1, -1 at frame 6.
        object["transform"]["translation"][0] = {{"keys", {{1, -2.5}, {6, -1}}}};
    }
    fs::create_directories(folder);
    fs::copy(scenes / "textures", folder / "textures", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path path = folder / "sample.scene.json";
    WriteFile(path, scene.dump(2));
    return path;
}

void ExpectWholeExportIn(const fs::path& whole, const fs::path& job) {
    const std::map<std::string, std::string> expected = FolderContents(whole);
    const std::map<std::string, std::string> written = FolderContents(job);
    ASSERT_FALSE(expected.empty());
    for (const auto& [name, bytes] : expected) {
        const auto found = written.find(name);
        if (found == written.end()) {
            // Goes on after a missing file, so one run reports every difference. Files found only
            // in the job are not looked at.
            ADD_FAILURE() << name << " of the whole export is not in " << job;
            continue;
        }
        EXPECT_TRUE(found->second == bytes) << name << " differs from the whole export's";
    }
}

}  // namespace ostrake::testing
