#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "run_ostrake.h"

// A real Slurm on this one machine, for a test: munged, slurmctld and slurmd run from a
// configuration written into a fresh scratch folder (state, spool, logs, the munge key and
// socket), on ports of their own, as root. Nothing outside the folder is used or changed.
namespace ostrake::testing {

// A program of the system by name, from $PATH or the system's sbin folders; empty when there
// is none.
std::string SystemProgram(const std::string& name);

class LocalSlurm {
public:
    LocalSlurm();
    // Cancels what still runs, stops the daemons (ends them by their ids when they do not stop)
    // and removes the scratch folder.
    ~LocalSlurm();
    LocalSlurm(const LocalSlurm&) = delete;
    LocalSlurm& operator=(const LocalSlurm&) = delete;

    // Writes the configuration, starts the daemons and waits until the node takes jobs. Empty
    // when it does, else why the cluster could not start (not root, a program missing, a daemon
    // that stopped or a node that never came up), with the end of the daemons' logs.
    std::string Start();

    // A client command (sbatch, squeue, scontrol, ...) run against this cluster.
    OstrakeRun Client(const std::string& program, const std::vector<std::string>& arguments) const;
    // The variable that points Slurm's clients at this cluster: SLURM_CONF=...
    std::string ConfigurationVariable() const { return "SLURM_CONF=" + configuration_.string(); }
    // Waits until the queue lists no job; false when `deadline` passes first.
    bool WaitUntilQueueEmpty(std::chrono::seconds deadline) const;
    // The states of a job (one per task of a job array), as scontrol shows them: "COMPLETED", ...
    std::vector<std::string> JobStates(const std::string& job) const;
    // The end of each daemon's log, for a failure's message.
    std::string LogTails() const;

private:
    std::string WriteConfiguration();
    std::string StartMunge();
    std::string WaitForIdleNode();
    void Stop();

    std::filesystem::path folder_, configuration_;
    std::string nodeName_;
    pid_t munged_ = -1, slurmctld_ = -1, slurmd_ = -1;
};

}  // namespace ostrake::testing
