#pragma once
#include <string>
#include <vector>

#include "farm_scripts.h"

// The templates of the job queues that a farm job runs on, each running farm/chunk.sh once per
// chunk and farm/merge.sh once after them all.
namespace ostrake::cli {

// Slurm: farm/slurm-chunks.sbatch (a job array, one task per chunk), farm/slurm-merge.sbatch
// (the merge) and farm/submit-slurm.sh, which submits the array and then the merge as a job
// that depends on it. Shell: farm/run-shell.sh, which runs the chunks with xargs -P on this
// machine and then the merge.
std::vector<FarmScript> SchedulerScripts(const FarmJob& job, Scheduler scheduler);
// The one command that submits the job.
std::string SubmitCommand(const FarmJob& job, Scheduler scheduler);
// OUT/SUBMIT.txt: what the job does, the command that submits it, its chunks and its logs.
std::string SubmitText(const FarmJob& job, Scheduler scheduler);

}  // namespace ostrake::cli
