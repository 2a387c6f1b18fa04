// A farm job run by a real Slurm: munged, slurmctld and slurmd on this machine (local_slurm.h),
// the job array of a small animation in chunks of 3 frames and the merge that depends on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "farm_scene.h"
#include "local_slurm.h"
#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool InContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// The logs of the job's tasks, for a failure's message.
std::string JobLogs(const fs::path& logs) {
    std::string text;
    std::error_code ignored;
    for (const std::string& name : FolderEntries(logs)) text += "  " + name + ":\n" + ReadFile(logs / name) + "\n";
    return text;
}

// The frame files, their side files (meshes' and hair files) and the merged queue file of the job
// are those of one whole export of the animation, byte for byte; the job's scripts ran from "/"
// on the node, in an output folder whose path holds a blank and a quote.
TEST(farm_slurm, AJobArrayInChunksWritesTheWholeExportsFiles) {
    LocalSlurm slurm;
    if (const std::string fault = slurm.Start(); !fault.empty()) {
        if (InContinuousIntegration()) FAIL() << "a local Slurm cannot start: " << fault;
        GTEST_SKIP() << "a local Slurm cannot start (in CI this fails): " << fault;
    }
    const TempFolder temp;
    const fs::path scene = WriteAnimatedSample(temp.Path() / "scene", 10);
    const fs::path whole = temp.Path() / "whole";
    // The hair as curves: hair files too are named across frames.
    const OstrakeRun exported = RunOstrake(
        {"export", scene.string(), "--anim", "--set", "bhaircurves=true", "-o", (whole / "sample.xml").string()});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;

    const fs::path job = temp.Path() / "farm job's out";
    const OstrakeRun farm = RunOstrake({"farm", scene.string(), "--anim", "--chunk", "3", "--set", "bhaircurves=true",
                                        "-o", job.string() + "/"});
    ASSERT_EQ(farm.exitStatus, 0) << farm.err;
    const OstrakeRun submitted = RunOstrake({(job / "farm" / "submit-slurm.sh").string()},
                                            RunOptions("/", {slurm.ConfigurationVariable()}).Program("/bin/sh"));
    ASSERT_EQ(submitted.exitStatus, 0) << submitted.out << submitted.err;
    std::smatch ids;
    ASSERT_TRUE(std::regex_search(submitted.out, ids, std::regex("job (\\d+) and the merge as job (\\d+)"))) << submitted.out;

    ASSERT_TRUE(slurm.WaitUntilQueueEmpty(300s)) << "the job did not end\n" << JobLogs(job / "farm" / "logs");
    EXPECT_EQ(slurm.JobStates(ids[1]), std::vector<std::string>(4, "COMPLETED")) << JobLogs(job / "farm" / "logs");
    ASSERT_EQ(slurm.JobStates(ids[2]), std::vector<std::string>{"COMPLETED"})
        << JobLogs(job / "farm" / "logs") << slurm.LogTails();
    ExpectWholeExportIn(whole, job);
    EXPECT_EQ(ReadFile(job / "sample.lxq"), ReadFile(whole / "sample.lxq"));
    for (const char* chunk : {"sample_1-3.lxq", "sample_4-6.lxq", "sample_7-9.lxq", "sample_10-10.lxq"}) {
        EXPECT_TRUE(fs::exists(job / chunk)) << chunk;
    }
}

}  // namespace
}  // namespace ostrake::testing
