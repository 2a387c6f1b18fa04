// The README's marked examples run as written, as a reader runs them in a fresh clone after
// `make demo`: from a copy of the shipped scenes, with the command where the README says it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_ostrake.h"
#include "readme/readme_examples.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// The folders of the repository that the examples read; they are copied, so that no example
// writes into the source tree.
const std::vector<std::string> kShippedFolders = {"scenes"};
// Where the README's commands find the command, linked to the one of this build (any preset).
constexpr const char* kReadmeCommandPath = "build/default/app/ostrake";

std::vector<ReadmeBlock> ReadmeRunBlocks() { return RunBlocks(ReadFile(OSTRAKE_SOURCE_DIR "/README.md")); }

// A fresh clone after `make demo`, as far as the examples see it.
void LayOutClone(const fs::path& folder) {
    for (const std::string& shipped : kShippedFolders) {
        fs::copy(fs::path(OSTRAKE_SOURCE_DIR) / shipped, folder / shipped, fs::copy_options::recursive);
    }
    const fs::path command = folder / kReadmeCommandPath;
    fs::create_directories(command.parent_path());
    fs::create_symlink(OSTRAKE_CLI_PATH, command);
}

// Runs the commands of one block in order, in one folder (a later command may read what an
// earlier one wrote); the first that fails ends the block.
void RunBlock(const ReadmeBlock& block) {
    SCOPED_TRACE("README, section \"" + block.section + "\", block " + std::to_string(block.number));
    ASSERT_FALSE(block.commands.empty()) << "a marked block without a command";
    TempFolder clone;
    LayOutClone(clone.Path());
    for (const std::string& command : block.commands) {
        const OstrakeRun run = RunOstrake({"-c", command}, RunOptions(clone.Path()).Program("/bin/sh"));
        ASSERT_EQ(run.exitStatus, 0) << "the command\n    " << command << "\nfailed; it said:\n" << run.out << run.err;
    }
}

// Each block from a clone of its own.
TEST(readme_examples, EveryCommandOfTheMarkedSectionsSucceeds) {
    for (const ReadmeBlock& block : ReadmeRunBlocks()) RunBlock(block);
}

// The marker must stay on the sections whose examples run; without any, nothing would be tried.
TEST(readme_examples, TheReadmeMarksSectionsToRun) {
    EXPECT_FALSE(ReadmeRunBlocks().empty()) << "no section of README.md carries the line \"" << kRunMarker << " ...\"";
    for (const ReadmeSection& section : ReadmeSections(ReadFile(OSTRAKE_SOURCE_DIR "/README.md"))) {
        if (!section.marked) continue;
        EXPECT_FALSE(section.blocks.empty()) << "README, " << section.heading << ": marked, but no ```sh block";
    }
}

}  // namespace
}  // namespace ostrake::testing
