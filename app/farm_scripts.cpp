/*
 * Writes the shell text that does a farm job's work under either scheduler: chunk.sh exports, and
 * if asked renders, the chunk of a given index, and merge.sh joins the chunks' queue files. The
 * parts of chunk.sh pass data through shell variables: the table sets $frames and $queue from the
 * index, the export reads $frames and the render loop reads $queue. They must therefore stay in
 * that order.
 */
#include "farm_scripts.h"

#include "farm_schedulers.h"
#include "shell_words.h"

namespace ostrake::cli {
namespace {

std::string LastChunk(const FarmJob& job) { return std::to_string(job.chunks.size() - 1); }

// The table of chunks: INDEX) frames=... queue=... ;;
std::string ChunkTable(const FarmJob& job) {
    // ${1-} gives an empty word when no index was passed; a plain $1 would stop at set -u before
    // the usage message in the last branch.
    std::string table = "case ${1-} in\n";
    for (size_t i = 0; i < job.chunks.size(); ++i) {
        table += "    " + std::to_string(i) + ") frames=" + ShellWord(job.chunks[i].frames) +
                 " queue=" + ShellWord(job.chunks[i].queueFile) + " ;;\n";
    }
    table += "    *) echo \"chunk.sh: no chunk \\\"${1-}\\\": the chunks are 0 to " + LastChunk(job) +
             "\" >&2; exit 2 ;;\nesac\n";
    return table;
}

// The renders of the chunk's frames, the frame files that its queue file lists, one after
// another, each image beside its frame file.
std::string RenderLoop(const FarmJob& job) {
    // Call this only when job.renderer is set, as ChunkScript does: the optional is dereferenced
    // untested.
    const FarmRenderer& renderer = *job.renderer;
    const std::string inFolder = ShellWord(job.folder + "/");
    std::string options;
    for (const std::string& option : renderer.options) options += " " + ShellWord(option);
    // The queue file exists once the export has run, so the loop comes after it. ${scene%.xml}.exr
    // turns "shot.0001.xml" into "shot.0001.exr". A failed render ends the script through set -e,
    // and with it the chunk.
    return "# The console renderer on each frame; on this platform it may be installed without \".exe\".\n"
           "renderer=" + ShellWord(renderer.executable) + "\n"
           "if [ ! -e \"$renderer\" ] && [ -e " + ShellWord(renderer.bare) + " ]; then renderer=" +
           ShellWord(renderer.bare) + "; fi\n"
           "while IFS= read -r scene; do\n"
           "    [ -n \"$scene\" ] || continue\n"
           "    \"$renderer\"" + options + " -o " + inFolder + "\"${scene%.xml}.exr\" " + inFolder + "\"$scene\"\n"
           "done <" + inFolder + "\"$queue\"\n";
}

std::string ChunkScript(const FarmJob& job) {
    // The table runs before the output is redirected, so a wrong index is reported to the caller
    // and creates no log. Past the table $1 is known to be a valid index and can name the log.
    std::string text = "#!/bin/sh\n"
                       "# One chunk of the farm job of " + CommentText(job.scene) + ": exports its frames into " +
                       CommentText(job.folder) +
                       "\n# (export --anim --frames)" + (job.renderer ? ", then renders each of them" : "") +
                       ". Its output goes to farm/logs/chunk_INDEX.log.\n"
                       "# Usage: sh chunk.sh INDEX, INDEX from 0 to " + LastChunk(job) + "\n"
                       "set -eu\n" + ChunkTable(job) +
                       "mkdir -p " + ShellWord(job.LogFolder()) + "\n"
                       "exec >" + ShellWord(job.LogFolder() + "/") + "\"chunk_$1.log\" 2>&1\n";
    std::vector<std::string> command = {job.ostrake, "export", job.scene, "--plugin", job.plugin, "--anim"};
    // $frames is left for the shell to expand, in double quotes, as its value differs from chunk
    // to chunk; the rest of the command is fixed now.
    text += ShellWords(command) + " --frames \"$frames\"";
    for (const std::string& option : job.exportOptions) text += " " + ShellWord(option);
    text += " -o " + ShellWord(job.sceneFile) + "\n";
    if (job.renderer) text += RenderLoop(job);
    return text;
}

std::string MergeScript(const FarmJob& job) {
    std::string text = "#!/bin/sh\n"
                       "# The last step of the farm job of " + CommentText(job.scene) + ": merges the chunks' queue files into\n"
                       "# the animation's. Its output goes to farm/logs/merge.log.\n"
                       "set -eu\n"
                       "mkdir -p " + ShellWord(job.LogFolder()) + "\n"
                       "exec >" + ShellWord(job.LogFolder() + "/merge.log") + " 2>&1\n" +
                       ShellWords({job.ostrake, "queue", "merge"}) + " \\\n";
    // Queue files go in chunk order, one to a line; each ends in a backslash so that the command
    // runs on to its -o.
    for (const FarmChunk& chunk : job.chunks) text += "    " + ShellWord(job.folder + "/" + chunk.queueFile) + " \\\n";
    return text + "    -o " + ShellWord(job.mergedQueue) + "\n";
}

}  // namespace

std::vector<FarmScript> FarmScripts(const FarmJob& job, Scheduler scheduler) {
    std::vector<FarmScript> scripts = {{job.ScriptFolder() + "/chunk.sh", ChunkScript(job)},
                                       {job.ScriptFolder() + "/merge.sh", MergeScript(job)}};
    for (FarmScript& script : SchedulerScripts(job, scheduler)) scripts.push_back(std::move(script));
    return scripts;
}

}  // namespace ostrake::cli
