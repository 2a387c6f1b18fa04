/*
 * Starts a program with posix_spawn, its standard streams wired to pipes, a pseudo-terminal or
 * /dev/null, and gathers its output and exit status. The constructor wires and spawns; Finish
 * drains the outputs, joins the input thread and reaps the child, in that order. The descriptors
 * and the child's id pass between them in members. The destructor runs Finish if the caller has
 * not.
 */
#include "run_ostrake.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace ostrake::testing {
namespace {

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "OSTRAKE_", 8) != 0) variables.emplace_back(*entry);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
}

// The pointers reach into the strings of texts, which must outlive them unchanged; the closing
// null ends the array, as posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Accepts both error conventions: pipe2 and openpty return -1 and set errno, while posix_spawn
// returns the error number itself, so a result of 2 is reported as the text of ENOENT.
void Check(int result, const char* what) {
    if (result != 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(result < 0 ? errno : result));
}

// Reads both streams until each reports its end (a pipe's EOF, a terminal's EIO once the child
// has closed it).
void ReadAll(int outFd, int errFd, std::string& out, std::string& err) {
    struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* targets[2] = {&out, &err};
    // With outputClosed both descriptors are -1, so the count is 0 and nothing is polled.
    int open = (outFd >= 0) + (errFd >= 0);
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            // poll skips negative descriptors, so a finished stream keeps its slot. Hang-up and
            // error events pass as well as data, since it is read that tells the end.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                targets[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

RunningOstrake::RunningOstrake(const std::vector<std::string>& arguments, const RunOptions& options) {
    int outPipe[2], errPair[2], inPipe[2] = {-1, -1};
    Check(pipe2(outPipe, O_CLOEXEC), "pipe");
    if (options.stderrIsTerminal) {
        Check(openpty(&errPair[0], &errPair[1], nullptr, nullptr, nullptr), "openpty");
        // openpty takes no close-on-exec flag, so it is set afterwards; index 0 is the master, the
        // reading end as with a pipe.
        fcntl(errPair[0], F_SETFD, FD_CLOEXEC);
        fcntl(errPair[1], F_SETFD, FD_CLOEXEC);
    } else {
        Check(pipe2(errPair, O_CLOEXEC), "pipe");
    }
    if (options.input) Check(pipe2(inPipe, O_CLOEXEC), "pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves close-on-exec off on the copy, so the child keeps its standard streams while the
    // original ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPair[1], STDERR_FILENO);
    if (options.input) posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    else posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());

    const std::string program = options.program.empty() ? std::string(OSTRAKE_CLI_PATH) : options.program;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironment(options.environment);
    std::vector<char*> argvPointers = Pointers(argv), envpPointers = Pointers(envp);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An ignored signal stays ignored across exec, and this process ignores SIGPIPE once it has
    // fed a child input.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    const int spawned =
        posix_spawn(&child_, program.c_str(), &actions, &attributes, argvPointers.data(), envpPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // If this process kept a write end, reading would never meet the end of the stream, even after
    // the child exits.
    close(outPipe[1]);
    close(errPair[1]);
    outFd_ = outPipe[0];
    errFd_ = errPair[0];
    if (options.outputClosed) {
        close(outFd_);
        close(errFd_);
        outFd_ = errFd_ = -1;
    }
    Check(spawned, "posix_spawn");
    if (options.input) {
        // With a read end left open here, writing to a full pipe would block after the child's
        // exit instead of failing.
        close(inPipe[0]);
        // A program that stops reading early makes the write fail, not this process end.
        signal(SIGPIPE, SIG_IGN);
        // Written beside the reading of the output, so that neither side waits for the other.
        inputWriter_ = std::thread([fd = inPipe[1], text = *options.input] {
            for (size_t written = 0; written < text.size();) {
                const ssize_t put = write(fd, text.data() + written, text.size() - written);
                if (put < 0 && errno == EINTR) continue;
                if (put <= 0) break;
                written += static_cast<size_t>(put);
            }
            close(fd);
        });
    }
}

RunningOstrake::~RunningOstrake() {
    if (!finished_) Finish();
}

OstrakeRun RunningOstrake::Finish() {
    OstrakeRun run;
    finished_ = true;
    ReadAll(outFd_, errFd_, run.out, run.err);
    // Joined only after the output is drained: the child may stop reading its input until its
    // output has room.
    if (inputWriter_.joinable()) inputWriter_.join();
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

OstrakeRun RunOstrake(const std::vector<std::string>& arguments, const RunOptions& options) {
    return RunningOstrake(arguments, options).Finish();
}

std::string FixtureScene(const std::string& name) { return std::string(OSTRAKE_APP_SCENES) + "/" + name; }

}  // namespace ostrake::testing
