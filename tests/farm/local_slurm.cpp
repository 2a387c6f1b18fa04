/*
 * Runs a private Slurm cluster out of one scratch folder for the length of a test. Start brings up
 * munged, asks slurmd to describe this machine, writes that into slurm.conf, then starts both
 * Slurm daemons and polls until the node is idle. Later calls go through Client, which passes
 * SLURM_CONF so that the command reaches this cluster. The three process ids are the shared state:
 * -1 means nothing to end, so the destructor can clean up after a Start that gave up at any step.
 */
#include "local_slurm.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "support/files.h"

extern char** environ;

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kPrograms[] = {"munged", "slurmctld", "slurmd", "sbatch", "squeue", "sinfo", "scontrol", "scancel"};

// Two ports that nothing listens on now, for the controller and the node daemon.
std::pair<int, int> FreePorts() {
    // Both sockets stay open until both ports are read; closing the first one early could let the
    // kernel hand out the same port twice.
    int sockets[2];
    int ports[2];
    for (int i = 0; i < 2; ++i) {
        sockets[i] = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel to choose a free one;
        // getsockname then tells which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(sockets[i], reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(sockets[i], reinterpret_cast<sockaddr*>(&address), &length);
        ports[i] = ntohs(address.sin_port);
    }
    close(sockets[0]);
    close(sockets[1]);
    return {ports[0], ports[1]};
}

// The host name up to its first dot: "node7.example" gives "node7", and a name without a dot is
// kept whole.
std::string ShortHostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    const std::string host(name);
    return host.substr(0, host.find('.'));
}

// A daemon kept in the foreground, its output appended to `log`. It is ended with the test
// (SIGTERM when this process ends, even killed at a timeout), so that no daemon outlives it.
pid_t StartDaemon(const std::vector<std::string>& arguments, const fs::path& log, const std::string& variable) {
    // The variable goes before the inherited entries, so a lookup that stops at the first match
    // finds this cluster's value even when the test's own environment sets it too.
    std::vector<std::string> environment = {variable};
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    // These arrays point into the strings above, which must not change or go away before execve.
    // They are built before the fork because the child of a threaded process must not allocate
    // memory.
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // The close-on-exec flag is not copied by dup2, so the daemon keeps only descriptors 0 to 2 of
    // those opened here.
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended before prctl took effect, and then no signal would come; a
        // changed parent id shows that case.
        if (getppid() != parent) _exit(127);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(output);
    close(input);
    return pid;
}

// An ended child is reaped by this very call, and later calls then get -1, which also reads as not
// running. The test for a positive id matters because waitpid(-1) would ask about any child.
bool Running(pid_t pid) { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

// Waits for a daemon to end, then ends it: SIGTERM, and SIGKILL when that is not enough.
void EndDaemon(pid_t& pid, std::chrono::milliseconds patience) {
    if (pid <= 0) return;
    // The 0 round sends nothing and only waits, for a daemon that was already told to stop. Each
    // round lasts up to `patience`, so 10s means 10s of waiting, 10s after SIGTERM and 10s after
    // SIGKILL.
    for (const int signal : {0, SIGTERM, SIGKILL}) {
        if (signal != 0) kill(pid, signal);
        for (auto waited = 0ms; waited < patience; waited += 100ms) {
            // Nonzero is either the id of the child just reaped or -1 when Running had reaped it
            // before; both mean that it is gone.
            if (waitpid(pid, nullptr, WNOHANG) != 0) {
                pid = -1;
                return;
            }
            std::this_thread::sleep_for(100ms);
        }
    }
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// The last `lines` lines, each indented for a failure's message. A file that cannot be opened
// gives an empty string, so a daemon that never wrote its log does no harm here.
std::string Tail(const fs::path& file, size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> kept;
    for (std::string line; std::getline(in, line);) {
        kept.push_back(line);
        if (kept.size() > lines) kept.erase(kept.begin());
    }
    std::string text;
    for (const std::string& line : kept) text += "    " + line + "\n";
    return text;
}

}  // namespace

std::string SystemProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // The system folders come last, so a program on $PATH wins. They are needed because an
    // ordinary $PATH often lacks sbin, where the daemons are installed.
    std::stringstream folders(std::string(path ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        const fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

LocalSlurm::LocalSlurm() {
    // A writable array, not a pointer to a literal: mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/ostrake-slurm-XXXXXX";
    folder_ = mkdtemp(pattern);
    // munged refuses a socket whose folders are not searchable by all.
    chmod(folder_.c_str(), 0755);
    configuration_ = folder_ / "slurm.conf";
}

LocalSlurm::~LocalSlurm() {
    // The daemons must be gone before their state, logs and socket are removed, else they could
    // still write into the folder.
    Stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

OstrakeRun LocalSlurm::Client(const std::string& program, const std::vector<std::string>& arguments) const {
    return RunOstrake(arguments, RunOptions(folder_, {ConfigurationVariable()}).Program(SystemProgram(program)));
}

// The checks come first, so a machine that cannot run Slurm is told so before any process starts.
// munged must be up before the Slurm daemons, which authenticate through its socket.
std::string LocalSlurm::Start() {
    if (geteuid() != 0) {
        return "Slurm's daemons run as root here (SlurmUser=root), and this test runs as user " +
               std::to_string(geteuid());
    }
    for (const char* program : kPrograms) {
        if (SystemProgram(program).empty()) {
            return std::string(program) + " is not installed (scripts/install-deps installs slurm-wlm and munge)";
        }
    }
    for (const char* sub : {"state", "spool", "log", "munge"}) fs::create_directories(folder_ / sub);
    chmod((folder_ / "munge").c_str(), 0755);
    if (std::string fault = StartMunge(); !fault.empty()) return fault;
    if (std::string fault = WriteConfiguration(); !fault.empty()) return fault;
    slurmctld_ = StartDaemon({SystemProgram("slurmctld"), "-D", "-f", configuration_.string()},
                             folder_ / "log" / "slurmctld.out", ConfigurationVariable());
    slurmd_ = StartDaemon({SystemProgram("slurmd"), "-D", "-f", configuration_.string()}, folder_ / "log" / "slurmd.out",
                          ConfigurationVariable());
    if (std::string fault = WaitForIdleNode(); !fault.empty()) return fault + "\n" + LogTails();
    return {};
}

std::string LocalSlurm::StartMunge() {
    const fs::path key = folder_ / "munge" / "munge.key";
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string bytes(1024, '\0');
    random.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    WriteFile(key, bytes);
    // munged refuses a key that others can read.
    chmod(key.c_str(), 0400);
    const fs::path socket = folder_ / "munge" / "munge.socket";
    munged_ = StartDaemon({SystemProgram("munged"), "-F", "-S", socket.string(), "--key-file=" + key.string(),
                           "--log-file=" + (folder_ / "log" / "munged.log").string(),
                           "--pid-file=" + (folder_ / "munge" / "munged.pid").string(),
                           "--seed-file=" + (folder_ / "munge" / "munged.seed").string()},
                          folder_ / "log" / "munged.out", ConfigurationVariable());
    // munged stays in the foreground and so never reports by exiting; its socket appearing is the
    // sign that it is ready. If it ends first, the wait stops early and the logs say why.
    for (auto waited = 0ms; waited < 10s; waited += 100ms) {
        if (fs::exists(socket)) return {};
        if (!Running(munged_)) break;
        std::this_thread::sleep_for(100ms);
    }
    return "munged did not start:\n" + Tail(folder_ / "log" / "munged.log", 10) + Tail(folder_ / "log" / "munged.out", 10);
}

std::string LocalSlurm::WriteConfiguration() {
    // The node as slurmd finds it: claiming more memory or other cores than it has drains it.
    const OstrakeRun node = Client("slurmd", {"-C"});
    // Only the first line describes the node; slurmd -C prints the uptime after it.
    const std::string nodeLine = node.out.substr(0, node.out.find('\n'));
    std::smatch name;
    if (node.exitStatus != 0 || !std::regex_search(nodeLine, name, std::regex("^NodeName=(\\S+)"))) {
        return "slurmd -C does not describe the node: " + node.out + node.err;
    }
    nodeName_ = name[1];
    const auto [controllerPort, nodePort] = FreePorts();
    const std::string at = folder_.string();
    std::string text = "ClusterName=ostrake" + std::to_string(getpid()) + "\n" +
                       "SlurmctldHost=" + ShortHostName() + "(127.0.0.1)\n" +
                       "SlurmctldPort=" + std::to_string(controllerPort) + "\n" +
                       "SlurmdPort=" + std::to_string(nodePort) + "\n" +
                       "AuthType=auth/munge\nCredType=cred/munge\n" +
                       "AuthInfo=socket=" + at + "/munge/munge.socket\n" +
                       "SlurmUser=root\nSlurmdUser=root\n" +
                       "StateSaveLocation=" + at + "/state\nSlurmdSpoolDir=" + at + "/spool\n" +
                       "SlurmctldPidFile=" + at + "/slurmctld.pid\nSlurmdPidFile=" + at + "/slurmd.pid\n" +
                       "SlurmctldLogFile=" + at + "/log/slurmctld.log\nSlurmdLogFile=" + at + "/log/slurmd.log\n";
    // No cgroups in a container: processes are tracked and tasks run without them.
    text += "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\nJobAcctGatherType=jobacct_gather/none\n"
            "AccountingStorageType=accounting_storage/none\nJobCompType=jobcomp/none\n"
            "SelectType=select/cons_tres\nSelectTypeParameters=CR_Core\nMpiDefault=none\nMailProg=/bin/true\n"
            "ReturnToService=2\nSchedulerParameters=batch_sched_delay=0\n"
            "DependencyParameters=kill_invalid_depend\n";
    // The node's own description is reused whole, with the loopback address added so that the
    // controller reaches slurmd without resolving the host name.
    text += nodeLine + " NodeAddr=127.0.0.1 State=UNKNOWN\n"
            "PartitionName=farm Nodes=ALL Default=YES MaxTime=INFINITE State=UP\n";
    WriteFile(configuration_, text);
    return {};
}

std::string LocalSlurm::WaitForIdleNode() {
    for (auto waited = 0ms; waited < 60s; waited += 250ms) {
        if (!Running(slurmctld_)) return "slurmctld stopped";
        if (!Running(slurmd_)) return "slurmd stopped";
        const OstrakeRun state = Client("sinfo", {"-h", "-N", "-o", "%T"});
        const std::string node = state.out.substr(0, state.out.find('\n'));
        if (node == "idle") return {};
        // A prefix test, because the state can carry more text: "down*", "drained" and "draining"
        // are all caught. Resuming is only a request, so the loop polls again until the state is
        // exactly "idle".
        if (node.rfind("down", 0) == 0 || node.rfind("drain", 0) == 0) {
            Client("scontrol", {"update", "NodeName=" + nodeName_, "State=RESUME"});
        }
        std::this_thread::sleep_for(250ms);
    }
    return "the node never became idle";
}

bool LocalSlurm::WaitUntilQueueEmpty(std::chrono::seconds deadline) const {
    // The deadline counts the pauses alone, 300s being 1200 polls; the time that squeue itself
    // takes comes on top.
    for (auto waited = 0ms; waited < deadline; waited += 250ms) {
        const OstrakeRun queue = Client("squeue", {"-h", "-o", "%i"});
        // A squeue that fails may print nothing on its output either, so the exit status is
        // checked too; otherwise an unreachable controller would look like an empty queue.
        if (queue.exitStatus == 0 && queue.out.empty()) return true;
        std::this_thread::sleep_for(250ms);
    }
    return false;
}

std::vector<std::string> LocalSlurm::JobStates(const std::string& job) const {
    const OstrakeRun shown = Client("scontrol", {"-o", "show", "job", job});
    std::vector<std::string> states;
    static const std::regex state("JobState=(\\S+)");
    // One match for each job record: an array of four tasks shown separately gives four states, in
    // the order scontrol prints them. An unknown job gives an empty list, which equals no expected
    // list of states.
    for (auto match = std::sregex_iterator(shown.out.begin(), shown.out.end(), state); match != std::sregex_iterator();
         ++match) {
        states.push_back((*match)[1]);
    }
    return states;
}

std::string LocalSlurm::LogTails() const {
    std::string text;
    for (const char* log : {"slurmctld.log", "slurmd.log", "slurmctld.out", "slurmd.out", "munged.log"}) {
        text += std::string("  ") + log + ":\n" + Tail(folder_ / "log" / log, 15);
    }
    return text;
}

void LocalSlurm::Stop() {
    // The client commands need a live controller; without one they are skipped and the daemons are
    // ended by signal alone.
    if (Running(slurmctld_)) {
        // Jobs left by a failure end first, so that no task outlives the cluster.
        Client("scancel", {"--user=root"});
        WaitUntilQueueEmpty(30s);
        Client("scontrol", {"shutdown"});
    }
    // The first round of EndDaemon gives the requested shutdown time to finish. munged goes last
    // because the other two authenticate through it until they end.
    EndDaemon(slurmctld_, 10s);
    EndDaemon(slurmd_, 10s);
    EndDaemon(munged_, 5s);
}

}  // namespace ostrake::testing
