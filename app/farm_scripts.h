#pragma once
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"

// The scripts of a farm job: what each task runs, what the last job runs, and how a scheduler
// runs them. Every path in them is absolute and every path and value is quoted, so that they
// run from any working folder on any node that sees the same files.
namespace ostrake::cli {

// One task's frames.
struct FarmChunk {
    std::string frames;     // as --frames takes them: "1-3"
    std::string queueFile;  // the queue file that its export writes, in the job's folder
};

// The console renderer that --render runs on every frame, as the plug-in would start it.
struct FarmRenderer {
    std::string executable;  // binPath/velorin.exe
    std::string bare;        // the same without ".exe", started where only that exists
    std::vector<std::string> options;  // -p N, -c LIST
};

struct FarmJob {
    std::string folder;  // OUT, absolute, where the frame files and the queue files go
    std::string ostrake, plugin, scene;
    // The options that every task's export takes beside --frames and -o (--set, --paths, ...).
    std::vector<std::string> exportOptions;
    std::string sceneFile;    // the export's -o: OUT/<scene's name>.xml
    std::string mergedQueue;  // the merged queue file, in OUT
    std::vector<FarmChunk> chunks;
    std::optional<FarmRenderer> renderer;
    std::string jobName;
    std::string framesText;  // the frames of the job, as a list: "1-25"
    std::string playText;    // the play range: "1-25", "1-25 in steps of 2"

    std::string ScriptFolder() const { return folder + "/farm"; }
    std::string LogFolder() const { return ScriptFolder() + "/logs"; }
};

struct FarmScript {
    std::string path;
    std::string text;
};

// farm/chunk.sh INDEX (the export of one chunk, and its renders) and farm/merge.sh (the merge
// of the chunks' queue files), then the scheduler's own scripts (farm_schedulers.h).
std::vector<FarmScript> FarmScripts(const FarmJob& job, Scheduler scheduler);

}  // namespace ostrake::cli
