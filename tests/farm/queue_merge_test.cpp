// ostrake queue merge: the queue files of chunks of an animation merged into the one that a whole
// export writes, with duplicates and gaps reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// An input file of a case: the name it gets in the scratch folder and its exact bytes, line ends
// included.
struct QueueFile {
    const char* name;
    const char* text;
};

// A merge and its expected outcome. Status 0 goes with a complete list, duplicates included; 1
// with a gap, where the merged file is written all the same; 2 with refused input, where none is
// written.
struct MergeCase {
    const char* label;
    std::vector<QueueFile> files;
    int exitStatus;
    const char* merged;   // the merged file, or nullptr when none is written
    const char* message;  // a line of standard error, or ""
};

TEST(queue_merge, MergesInTheOrderOfTheFramesAndReportsDuplicatesAndGaps) {
    // The order expected is by frame number, not by text: shot_9 comes before shot_10, and -1
    // before 0. Gaps are judged by the frame step: for 1, 3, 5, 9 and 11 only frame 7 is missing,
    // while 2 and 4 are not reported. In the messages DIR stands for the scratch folder, whose
    // path is not known until the case runs.
    const MergeCase cases[] = {
        {"chunks in any order",
         {{"b.lxq", "shot_4.xml\nshot_5.xml\nshot_6.xml\n"}, {"a.lxq", "shot_1.xml\nshot_2.xml\nshot_3.xml\n"}},
         0, "shot_1.xml\nshot_2.xml\nshot_3.xml\nshot_4.xml\nshot_5.xml\nshot_6.xml\n",
         "Wrote DIR/ALL: 6 frames from 2 queue files"},
        {"frames out of order in one file", {{"a.lxq", "shot_10.xml\nshot_9.xml\n"}}, 0, "shot_9.xml\nshot_10.xml\n", ""},
        {"a frame in two files",
         {{"a.lxq", "shot_1.xml\nshot_2.xml\nshot_3.xml\n"}, {"b.lxq", "shot_3.xml\nshot_4.xml\n"}},
         0, "shot_1.xml\nshot_2.xml\nshot_3.xml\nshot_4.xml\n", "ostrake: frame 3 is in DIR/a.lxq and in DIR/b.lxq; listed once"},
        {"a chunk run twice",
         {{"a.lxq", "shot_1.xml\nshot_2.xml\n"}, {"b.lxq", "shot_1.xml\nshot_2.xml\n"}},
         0, "shot_1.xml\nshot_2.xml\n", "ostrake: frames 1-2 are in DIR/a.lxq and in DIR/b.lxq; listed once"},
        {"a missing chunk",
         {{"a.lxq", "shot_1.xml\nshot_2.xml\nshot_3.xml\n"}, {"c.lxq", "shot_7.xml\nshot_8.xml\nshot_9.xml\n"}},
         1, "shot_1.xml\nshot_2.xml\nshot_3.xml\nshot_7.xml\nshot_8.xml\nshot_9.xml\n", "ostrake: frames 4-6 are in no queue file"},
        {"one frame missing", {{"a.lxq", "shot_1.xml\nshot_2.xml\nshot_4.xml\n"}}, 1, "shot_1.xml\nshot_2.xml\nshot_4.xml\n",
         "ostrake: frame 3 is in no queue file"},
        {"a frame step", {{"a.lxq", "shot_1.xml\nshot_3.xml\nshot_5.xml\n"}, {"b.lxq", "shot_9.xml\nshot_11.xml\n"}}, 1,
         "shot_1.xml\nshot_3.xml\nshot_5.xml\nshot_9.xml\nshot_11.xml\n", "ostrake: frame 7 is in no queue file"},
        {"negative frames and a name with _", {{"a.lxq", "my_shot_1.xml\nmy_shot_-1.xml\n"}, {"b.lxq", "my_shot_0.xml\n"}}, 0,
         "my_shot_-1.xml\nmy_shot_0.xml\nmy_shot_1.xml\n", ""},
        {"Windows line ends", {{"a.lxq", "shot_2.xml\r\nshot_1.xml\r\n"}}, 0, "shot_1.xml\nshot_2.xml\n", ""},
        {"empty queue files", {{"a.lxq", ""}, {"b.lxq", ""}}, 0, "", "Wrote DIR/ALL: 0 frames from 2 queue files"},
        {"frames of two animations", {{"a.lxq", "shot_1.xml\n"}, {"b.lxq", "take_2.xml\n"}}, 2, nullptr,
         "ostrake: DIR/b.lxq: line 1: take_2.xml is a frame of \"take\", DIR/a.lxq lists frames of \"shot\""},
        {"a line that names no frame file", {{"a.lxq", "shot_1.xml\nnotes.txt\n"}}, 2, nullptr,
         "ostrake: DIR/a.lxq: line 2: \"notes.txt\" is not the name of a frame file (NAME_FRAME.xml)"},
        {"a frame not written as the export writes it", {{"a.lxq", "shot_01.xml\n"}}, 2, nullptr,
         "ostrake: DIR/a.lxq: line 1: \"shot_01.xml\" is not the name of a frame file (NAME_FRAME.xml)"},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh folder for each case, since the cases reuse names such as a.lxq and a merged
        // file left by one would hide that the next wrote none.
        const TempFolder temp;
        const std::string dir = temp.Path().string();
        std::vector<std::string> arguments = {"queue", "merge"};
        // The files are passed in the order the case lists them, which is how the first case gives
        // the later chunk before the earlier one.
        for (const QueueFile& file : c.files) {
            WriteFile(temp.Path() / file.name, file.text);
            arguments.push_back(dir + "/" + file.name);
        }
        arguments.insert(arguments.end(), {"-o", dir + "/ALL"});
        const OstrakeRun run = RunOstrake(arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        if (c.merged) EXPECT_EQ(ReadFile(temp.Path() / "ALL"), c.merged);
        else EXPECT_FALSE(fs::exists(temp.Path() / "ALL"));
        std::string message = c.message;
        // Replaces every DIR, as the duplicate messages name two files. The search resumes after
        // the inserted path, so a path that itself holds "DIR" is not replaced again and the loop
        // ends.
        for (size_t at = message.find("DIR"); at != std::string::npos; at = message.find("DIR", at + dir.size())) {
            message.replace(at, 3, dir);
        }
        // The added newline makes the message reach the end of its line, so "frames 4-6 are in no
        // queue file" cannot pass with more text after it. An empty message is found at position 0
        // and so checks nothing.
        EXPECT_NE(run.err.find(message + (message.empty() ? "" : "\n")), std::string::npos) << run.err;
    }
}

// An -o that names a folder gets the animation's queue file; a queue file that is not there, or
// is a folder, is a usage error and nothing is written.
TEST(queue_merge, AFolderGetsTheAnimationsQueueFile) {
    const TempFolder temp;
    WriteFile(temp.Path() / "a.lxq", "shot_1.xml\n");
    // The folder has to exist beforehand: the path is given without a trailing slash, and the
    // file's name "shot.lxq" then comes from the frames listed, not from a.lxq.
    fs::create_directories(temp.Path() / "out");
    const OstrakeRun run = RunOstrake({"queue", "merge", temp / "a.lxq", "-o", temp / "out"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(ReadFile(temp.Path() / "out" / "shot.lxq"), "shot_1.xml\n");
    // The first input is valid both times, so this also shows that a bad second input leaves no
    // partly merged file. "out" is the folder made above, passed here as if it were a queue file.
    for (const std::string& missing : {temp / "none.lxq", temp / "out"}) {
        const OstrakeRun refused = RunOstrake({"queue", "merge", temp / "a.lxq", missing, "-o", temp / "merged.lxq"});
        EXPECT_EQ(refused.exitStatus, 2);
        EXPECT_NE(refused.err.find("ostrake: " + missing + ": "), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(temp.Path() / "merged.lxq"));
    }
}

// A command line given whole, and the text expected after "ostrake: " on the first line of
// standard error.
struct UsageCase {
    std::vector<std::string> arguments;
    const char* message;
};

// The queue files named here are never created: each line must be refused for its arguments alone,
// with the message about the missing part and not one about an absent file.
TEST(queue_merge, ALineWithoutAnActionFilesOrOutputIsAUsageError) {
    const UsageCase cases[] = {
        {{"queue"}, "queue needs an action: merge"},
        {{"queue", "split", "a.lxq", "-o", "b.lxq"}, "unknown queue action \"split\" (queue takes merge)"},
        {{"queue", "merge", "-o", "b.lxq"}, "queue merge needs a QUEUE.lxq"},
        {{"queue", "merge", "a.lxq"}, "queue merge needs -o ALL.lxq"},
        {{"queue", "merge", "a.lxq", "-o"}, "-o needs a FILE"},
    };
    for (const UsageCase& c : cases) {
        const OstrakeRun run = RunOstrake(c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        // Only the first line is compared, so more lines may follow the message. With no newline
        // at all, find gives npos and the whole text is taken.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("ostrake: ") + c.message);
    }
}

}  // namespace
}  // namespace ostrake::testing
