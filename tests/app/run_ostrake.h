#pragma once
#include "support/files.h"
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Runs the built `ostrake` command as a separate program and captures what it says.
namespace ostrake::testing {

struct OstrakeRun {
    int exitStatus = -1;  // -1 when the program did not exit normally
    std::string out;      // standard output
    std::string err;      // standard error
};

struct RunOptions {
    RunOptions(std::filesystem::path folder = {}, std::vector<std::string> variables = {})
        : workingFolder(std::move(folder)), environment(std::move(variables)) {}
    RunOptions& OnTerminal() { stderrIsTerminal = true; return *this; }
    RunOptions& Program(std::string path) { program = std::move(path); return *this; }
    RunOptions& Input(std::string text) { input = std::move(text); return *this; }
    RunOptions& ClosedOutput() { outputClosed = true; return *this; }

    std::filesystem::path workingFolder;   // empty: this program's
    std::vector<std::string> environment;  // "NAME=VALUE" added to this program's environment
    bool stderrIsTerminal = false;         // standard error on a pseudo-terminal
    std::string program;                   // empty: the built ostrake
    std::optional<std::string> input;      // standard input through a pipe; none: /dev/null
    bool outputClosed = false;             // standard output and error are pipes whose reader
                                           // closes at once (`| head -1`): nothing is read
};

// `ostrake` started with the arguments (no shell involved), running until Finish. The program's
// own OSTRAKE_* variables are left out of the child's environment, so only `options.environment`
// sets them; SIGPIPE is the default there, as a shell starts a program, whatever this program
// does with it.
class RunningOstrake {
public:
    RunningOstrake(const std::vector<std::string>& arguments, const RunOptions& options = {});
    ~RunningOstrake();
    RunningOstrake(const RunningOstrake&) = delete;
    RunningOstrake& operator=(const RunningOstrake&) = delete;

    pid_t Pid() const { return child_; }
    // Reads what it says until it ends, and collects it.
    OstrakeRun Finish();

private:
    pid_t child_ = -1;
    int outFd_ = -1, errFd_ = -1;
    std::thread inputWriter_;
    bool finished_ = false;
};

// Runs `ostrake` to its end.
OstrakeRun RunOstrake(const std::vector<std::string>& arguments, const RunOptions& options = {});

// A scene of tests/app/scenes.
std::string FixtureScene(const std::string& name);

}  // namespace ostrake::testing
