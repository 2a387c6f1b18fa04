/*
 * Turns a FarmJob into text: the scripts that run its chunks and then its merge, through Slurm or
 * with xargs on this machine, and the SUBMIT.txt that explains them. Nothing here writes a file or
 * starts a job; SchedulerScripts pairs each path with its text and FarmScripts appends the pairs
 * to its own. One number ties the pieces together, the chunk's position in job.chunks from 0: it
 * is the array task's id, the number that seq prints, the argument of chunk.sh and the first
 * column of the chunk list.
 */
#include "farm_schedulers.h"

#include "shell_words.h"

namespace ostrake::cli {
namespace {

// These two give paths, while the functions of the same names in farm_scripts.cpp give the
// scripts' text. FarmScripts spells the file names out again, so a renamed script has to change in
// both places.
std::string ChunkScript(const FarmJob& job) { return job.ScriptFolder() + "/chunk.sh"; }
std::string MergeScript(const FarmJob& job) { return job.ScriptFolder() + "/merge.sh"; }
// The highest index, "4" for five chunks. The job must have at least one chunk: size() is
// unsigned, so 0 - 1 would wrap to a huge number.
std::string LastChunk(const FarmJob& job) { return std::to_string(job.chunks.size() - 1); }

// Slurm's own output of a job (what comes before the task's log, a node's failure to start it)
// in the log folder: `pattern` with Slurm's "%" fields. A "%" of the folder is written "%%"; a
// folder with a "\", which turns Slurm's fields off, keeps no such output.
std::string SlurmOutput(const FarmJob& job, const std::string& pattern) {
    const std::string folder = job.LogFolder();
    if (folder.find('\\') != std::string::npos) return "/dev/null";
    std::string escaped;
    // Doubling applies to the folder alone; `pattern` is appended afterwards, so its fields still
    // work: "/x/50%/farm/logs" becomes "/x/50%%/farm/logs/slurm-%A_%a.out".
    for (const char c : folder) escaped += c == '%' ? "%%" : std::string(1, c);
    return escaped + "/" + pattern;
}

// The batch scripts start in "/", which every node has: nothing in them depends on the
// folder that the job was submitted from. Slurm's own output is kept only as submit-slurm.sh
// asks (the tasks keep their logs themselves), never in "/".
std::string SlurmChunks(const FarmJob& job) {
    // sbatch stops reading #SBATCH lines at the first command, so they all stay above the exec.
    // Five chunks give --array=0-4, the same indexes that chunk.sh accepts. The exit status of
    // chunk.sh becomes the task's, which the merge's dependency tests.
    return "#!/bin/sh\n"
           "#SBATCH --job-name=" + job.jobName + "\n"
           "#SBATCH --array=0-" + LastChunk(job) + "\n"
           "#SBATCH --chdir=/\n"
           "#SBATCH --output=/dev/null\n"
           "# Task I of the job array exports chunk I of the farm job (farm/chunk.sh I).\n"
           "exec sh " + ShellWord(ChunkScript(job)) + " \"$SLURM_ARRAY_TASK_ID\"\n";
}

std::string SlurmMerge(const FarmJob& job) {
    return "#!/bin/sh\n"
           "#SBATCH --job-name=" + job.jobName + "-merge\n"
           "#SBATCH --chdir=/\n"
           "#SBATCH --output=/dev/null\n"
           "# The farm job's last job: merges the chunks' queue files (farm/merge.sh).\n"
           "exec sh " + ShellWord(MergeScript(job)) + "\n";
}

std::string SlurmSubmit(const FarmJob& job) {
    const std::string chunks = ShellWord(job.ScriptFolder() + "/slurm-chunks.sbatch");
    const std::string merge = ShellWord(job.ScriptFolder() + "/slurm-merge.sbatch");
    // With set -e a failed sbatch ends the script at its assignment, so no merge is submitted
    // without its chunks. --parsable prints the job's id, followed by ";" and a cluster name on
    // some sites; the %%;* cut turns "1234;east" into "1234", as afterok needs. "$@" stands before
    // the batch file because sbatch hands whatever follows the file to the batch script. The
    // --output given here overrides the /dev/null inside the batch file. Without
    // --kill-on-invalid-dep a merge whose chunks failed could stay queued.
    return "#!/bin/sh\n"
           "# Submits the farm job to Slurm: the job array of its " + std::to_string(job.chunks.size()) +
           " chunks, then the merge, which runs once\n"
           "# every chunk has succeeded and is cancelled when one fails. Options given to this script\n"
           "# go to sbatch for both jobs (--partition=NAME, --account=NAME, ...).\n"
           "set -eu\n"
           "chunks=$(sbatch --parsable --output=" + ShellWord(SlurmOutput(job, "slurm-%A_%a.out")) + " \"$@\" " +
           chunks + ")\n"
           "chunks=${chunks%%;*}\n"
           "merge=$(sbatch --parsable --output=" + ShellWord(SlurmOutput(job, "slurm-merge-%j.out")) +
           " --dependency=afterok:\"$chunks\" --kill-on-invalid-dep=yes \"$@\" " + merge + ")\n"
           "merge=${merge%%;*}\n"
           "echo \"Submitted the chunks as job $chunks and the merge as job $merge\"\n";
}

std::string ShellRun(const FarmJob& job) {
    // seq prints the indexes and xargs appends one to each chunk.sh call. The pipeline's status is
    // that of xargs, which is not zero when a chunk fails, so the merge is not reached. Testing it
    // with "if !" keeps set -e from ending the script before the message is printed. An empty JOBS
    // counts as unset, and where getconf fails one chunk runs at a time.
    return "#!/bin/sh\n"
           "# Runs the farm job on this machine: its " + std::to_string(job.chunks.size()) +
           " chunks, JOBS at a time (default: one per processor),\n"
           "# each as farm/chunk.sh INDEX, then the merge once every chunk has succeeded.\n"
           "set -eu\n"
           "jobs=${JOBS:-$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 1)}\n"
           "if ! seq 0 " + LastChunk(job) + " | xargs -n 1 -P \"$jobs\" sh " + ShellWord(ChunkScript(job)) + "; then\n"
           "    echo 'run-shell.sh: a chunk failed; the logs are in' " + ShellWord(job.LogFolder()) + " >&2\n"
           "    exit 1\n"
           "fi\n"
           "if ! sh " + ShellWord(MergeScript(job)) + "; then\n"
           "    echo 'run-shell.sh: the merge failed; its log is' " + ShellWord(job.LogFolder() + "/merge.log") +
           " >&2\n"
           "    exit 1\n"
           "fi\n"
           "echo 'Done:' " + ShellWord(job.mergedQueue) + "\n";
}

std::string ChunkList(const FarmJob& job) {
    std::string list;
    for (size_t i = 0; i < job.chunks.size(); ++i) {
        list += "  " + std::to_string(i) + "  frames " + job.chunks[i].frames + ", " + job.chunks[i].queueFile + "\n";
    }
    return list;
}

}  // namespace

std::vector<FarmScript> SchedulerScripts(const FarmJob& job, Scheduler scheduler) {
    // Whatever is not Shell gets the Slurm files here and in SubmitCommand, while SubmitText words
    // whatever is not Slurm as a local run; a new Scheduler value needs its own branch in all
    // three.
    if (scheduler == Scheduler::Shell) return {{job.ScriptFolder() + "/run-shell.sh", ShellRun(job)}};
    // SlurmSubmit spells out the names of the two batch files itself, so they must match these.
    return {{job.ScriptFolder() + "/slurm-chunks.sbatch", SlurmChunks(job)},
            {job.ScriptFolder() + "/slurm-merge.sbatch", SlurmMerge(job)},
            {job.ScriptFolder() + "/submit-slurm.sh", SlurmSubmit(job)}};
}

std::string SubmitCommand(const FarmJob& job, Scheduler scheduler) {
    return "sh " + ShellWord(job.ScriptFolder() + (scheduler == Scheduler::Shell ? "/run-shell.sh" : "/submit-slurm.sh"));
}

std::string SubmitText(const FarmJob& job, Scheduler scheduler) {
    const bool slurm = scheduler == Scheduler::Slurm;
    // This text is for reading, so its paths stand unquoted; the command from SubmitCommand is the
    // part to paste into a shell, and its path is quoted.
    std::string text = "Farm job: the animation of " + job.scene + ", frames " + job.framesText +
                       " (the play range " + job.playText + "), in " + std::to_string(job.chunks.size()) +
                       (job.chunks.size() == 1 ? " chunk" : " chunks") + ", exported into " + job.folder +
                       "/ (the frame files and their side files" +
                       (job.renderer ? ", and each frame rendered beside its file" : "") +
                       "); the chunks' queue files are then merged into " + job.mergedQueue + ".\n\n";
    text += slurm ? "Submit it to Slurm with:\n\n" : "Run it on this machine with:\n\n";
    text += "    " + SubmitCommand(job, scheduler) + "\n\n";
    text += slurm ? "Options after it go to sbatch for both jobs (--partition=NAME, --account=NAME, ...). Task I\n"
                    "of the job array runs farm/chunk.sh I; the merge job (farm/merge.sh) runs once every chunk\n"
                    "has succeeded.\n"
                  : "JOBS=N before it runs N chunks at a time (default: one per processor); farm/chunk.sh I\n"
                    "runs chunk I alone, farm/merge.sh the merge.\n";
    text += "Logs: " + job.LogFolder() + "/\n\nChunks:\n" + ChunkList(job);
    return text;
}

}  // namespace ostrake::cli
