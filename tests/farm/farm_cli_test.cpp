// Frame ranges and farm jobs through the `ostrake` command: --frames checked against the play
// range, the scripts that farm writes, and its shell job run on this machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "farm_scene.h"
#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

struct RefusedCase {
    std::vector<std::string> arguments;  // -o FOLDER/ follows
    const char* message;
};

// A list of frames that is not one of the play range's (1 to 25 in the bundled sample) is a usage
// error that says the play range; nothing is written.
TEST(farm_cli, FramesThatAreNotThePlayRangesAreAUsageError) {
    const RefusedCase cases[] = {
        {{"export", "--anim", "--frames", "30"}, "--frames 30: frame 30 is outside the play range 1-25"},
        {{"export", "--anim", "--frames", "20-26"}, "--frames 20-26: frame 26 is outside the play range 1-25"},
        {{"export", "--anim", "--frames", ""}, "--frames \"\": no frame given; the play range is 1-25"},
        {{"render", "--anim", "--frames", "9-3"}, "--frames 9-3: 9-3 runs backwards; the play range is 1-25"},
        {{"export", "--anim", "--frames", "1-5:x"},
         "--frames 1-5:x: \"1-5:x\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {{"export", "--anim", "--set", "bframestep=2", "--frames", "2"},
         "--frames 2: 2 holds none of the play range's frames, 1-25 in steps of 2"},
        {{"export", "--anim", "--set", "bframes=0"}, "bframes=0: frame 0 is outside the play range 1-25"},
        {{"export", "--frames", "3"}, "--frames needs --anim"},
        {{"farm", "--anim", "--chunk", "3", "--frames", "0-4"}, "--frames 0-4: frame 0 is outside the play range 1-25"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.message);
        const TempFolder temp;
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", temp / "out/"});
        const OstrakeRun run = RunOstrake(arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("ostrake: ") + c.message);
        EXPECT_TRUE(!fs::exists(temp.Path() / "out") || FolderEntries(temp.Path() / "out").empty());
    }
}

// A range says what it wrote: its own queue file, its frames.
TEST(farm_cli, ARangeExportNamesItsQueueFile) {
    const TempFolder temp;
    const OstrakeRun run = RunOstrake({"export", "--anim", "--frames", "6,4-5", "-o", temp / "shot.xml"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(ReadFile(temp.Path() / "shot_4-6.lxq"), "shot_4.xml\nshot_5.xml\nshot_6.xml\n");
    EXPECT_NE(run.err.find("Wrote " + temp / "shot_4-6.lxq" + ": 3 frames, "), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(temp.Path() / "shot.lxq"));
}

TEST(farm_cli, AFarmWithoutItsJobsShapeIsAUsageError) {
    const TempFolder temp;
    WriteFile(temp.Path() / "file", "");
    const RefusedCase cases[] = {
        {{"farm", "--chunk", "3"}, "farm needs --anim (only an animation is cut into chunks)"},
        {{"farm", "--anim"}, "farm needs --chunk N"},
        {{"farm", "--anim", "--chunk", "0"}, "--chunk 0: expected a whole number of frames from 1 to 1000000"},
        {{"farm", "--anim", "--chunk", "3", "--scheduler", "pbs"}, "--scheduler pbs: expected slurm or shell"},
        {{"farm", "-", "--anim", "--chunk", "3"}, "farm needs a SCENE file: the tasks cannot read standard input"},
    };
    for (const RefusedCase& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", temp / "out/"});
        const OstrakeRun run = RunOstrake(arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("ostrake: ") + c.message);
    }
    const OstrakeRun onFile = RunOstrake({"farm", "--anim", "--chunk", "3", "-o", temp / "file"});
    EXPECT_EQ(onFile.exitStatus, 2);
    EXPECT_EQ(onFile.err, "ostrake: -o " + temp / "file" + ": is a file; farm writes a folder\n");
    EXPECT_FALSE(fs::exists(temp.Path() / "out"));
}

std::string Quoted(const std::string& path) {
    std::string word = "'";
    for (const char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The scripts name the program, the plug-in, the scene and every file by absolute path, each
// quoted, however the command was given them (here relative, from a folder whose name holds a
// blank and a quote); the batch scripts start in "/"; every script reads as a shell script.
TEST(farm_cli, TheScriptsNameEverythingByAbsolutePathAndQuoteIt) {
    const TempFolder temp;
    const fs::path here = temp.Path() / "it's here";
    WriteAnimatedSample(here / "scene", 10);
    const OstrakeRun run = RunOstrake({"farm", "scene/sample.scene.json", "--anim", "--chunk", "3", "-o", "job/",
                                       "--plugin", OSTRAKE_PLUGIN_LIBRARY, "--set", "Width=32"},
                                      RunOptions(here));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const fs::path farm = here / "job" / "farm";
    const std::string chunk = ReadFile(farm / "chunk.sh");
    for (const std::string& path : {fs::canonical(OSTRAKE_CLI_PATH).string(), fs::path(OSTRAKE_PLUGIN_LIBRARY).string(),
                                    (here / "scene" / "sample.scene.json").string(), (here / "job" / "sample.xml").string()}) {
        EXPECT_NE(chunk.find(Quoted(path)), std::string::npos) << path << " in\n" << chunk;
    }
    EXPECT_NE(chunk.find("'--set' 'Width=32'"), std::string::npos);
    EXPECT_NE(chunk.find("3) frames='10' queue='sample_10-10.lxq' ;;"), std::string::npos);
    const std::string chunks = ReadFile(farm / "slurm-chunks.sbatch");
    EXPECT_NE(chunks.find("#SBATCH --array=0-3\n"), std::string::npos);
    EXPECT_NE(chunks.find("#SBATCH --chdir=/\n"), std::string::npos);
    EXPECT_NE(ReadFile(farm / "slurm-merge.sbatch").find("#SBATCH --chdir=/\n"), std::string::npos);
    EXPECT_NE(ReadFile(farm / "submit-slurm.sh").find("--dependency=afterok:\"$chunks\""), std::string::npos);
    const std::string submit = ReadFile(here / "job" / "SUBMIT.txt");
    EXPECT_NE(submit.find("    sh " + Quoted((farm / "submit-slurm.sh").string()) + "\n"), std::string::npos) << submit;
    EXPECT_NE(run.err.find("; submit with: sh " + Quoted((farm / "submit-slurm.sh").string())), std::string::npos);
    for (const char* script : {"chunk.sh", "merge.sh", "slurm-chunks.sbatch", "slurm-merge.sbatch", "submit-slurm.sh"}) {
        const OstrakeRun syntax = RunOstrake({"-n", (farm / script).string()}, RunOptions().Program("/bin/sh"));
        EXPECT_EQ(syntax.exitStatus, 0) << script << ": " << syntax.err;
    }
}

// The shell job runs the chunks on this machine, from any working folder, into a folder whose
// path holds a blank and a quote: every frame file, side file and the merged queue file are
// those of one whole export.
TEST(farm_cli, TheShellJobWritesTheWholeExportsFiles) {
    const TempFolder temp;
    const fs::path scene = WriteAnimatedSample(temp.Path() / "scene", 10);
    const OstrakeRun exported = RunOstrake({"export", scene.string(), "--anim", "-o", temp / "whole/sample.xml"});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    const fs::path job = temp.Path() / "farm job's out";
    const OstrakeRun farm =
        RunOstrake({"farm", scene.string(), "--anim", "--chunk", "3", "--scheduler", "shell", "-o", job.string()});
    ASSERT_EQ(farm.exitStatus, 0) << farm.err;
    const std::string command = "sh " + Quoted((job / "farm" / "run-shell.sh").string());
    EXPECT_NE(ReadFile(job / "SUBMIT.txt").find("    " + command + "\n"), std::string::npos);

    const OstrakeRun ran = RunOstrake({(job / "farm" / "run-shell.sh").string()},
                                      RunOptions("/", {"JOBS=2"}).Program("/bin/sh"));
    ASSERT_EQ(ran.exitStatus, 0) << ran.out << ran.err;
    ExpectWholeExportIn(temp.Path() / "whole", job);
    for (const char* queue : {"sample_1-3.lxq", "sample_4-6.lxq", "sample_7-9.lxq", "sample_10-10.lxq"}) {
        EXPECT_TRUE(fs::exists(job / queue)) << queue;
    }
    EXPECT_TRUE(fs::exists(job / "farm" / "logs" / "chunk_3.log"));
}

// A renderer installed without ".exe" that records its calls and writes the image it is asked for.
void InstallRecordingRenderer(const fs::path& folder, int exitStatus) {
    fs::create_directories(folder);
    WriteFile(folder / "velorin",
              "#!/bin/sh\n"
              "echo \"$*\" >> \"$0.calls\"\n"
              "while [ $# -gt 1 ]; do [ \"$1\" = -o ] && : > \"$2\"; shift; done\n"
              "exit " + std::to_string(exitStatus) + "\n");
    fs::permissions(folder / "velorin", fs::perms::owner_all);
}

// With --render every frame is rendered beside its file with the run settings; a renderer that
// fails fails its chunk, and the job stops before the merge.
TEST(farm_cli, RenderRunsTheConsoleRendererOnEveryFrameOfEachChunk) {
    for (const int rendererStatus : {0, 3}) {
        SCOPED_TRACE("renderer exit status " + std::to_string(rendererStatus));
        const TempFolder temp;
        InstallRecordingRenderer(temp.Path() / "bin", rendererStatus);
        const fs::path job = temp.Path() / "job";
        const OstrakeRun farm = RunOstrake({"farm", "--anim", "--chunk", "2", "--frames", "1-4", "--render", "--scheduler",
                                            "shell", "--set", "binPath=" + temp / "bin", "--set", "bthreads=3",
                                            "--servers", "farm1;farm2:7600", "-o", job.string()});
        ASSERT_EQ(farm.exitStatus, 0) << farm.err;
        const OstrakeRun ran = RunOstrake({(job / "farm" / "run-shell.sh").string()}, RunOptions("/").Program("/bin/sh"));
        if (rendererStatus != 0) {
            EXPECT_EQ(ran.exitStatus, 1);
            EXPECT_NE(ran.err.find("run-shell.sh: a chunk failed"), std::string::npos) << ran.err;
            EXPECT_FALSE(fs::exists(job / "sample_1-4.lxq"));
            continue;
        }
        ASSERT_EQ(ran.exitStatus, 0) << ran.err;
        const std::string calls = ReadFile(temp.Path() / "bin" / "velorin.calls");
        for (int frame = 1; frame <= 4; ++frame) {
            const std::string name = job.string() + "/sample_" + std::to_string(frame);
            EXPECT_NE(calls.find("-p 3 -c farm1;farm2:7600 -o " + name + ".exr " + name + ".xml\n"), std::string::npos)
                << calls;
            EXPECT_TRUE(fs::exists(name + ".exr"));
        }
        EXPECT_EQ(ReadFile(job / "sample_1-4.lxq"), "sample_1.xml\nsample_2.xml\nsample_3.xml\nsample_4.xml\n");
    }
}

}  // namespace
}  // namespace ostrake::testing
