#include "stand_in_renderer.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/files.h"

namespace ostrake::testing {
namespace fs = std::filesystem;
namespace {

constexpr auto kChildDeadline = std::chrono::seconds(10);

fs::path CallsFile(const fs::path& script) { return script.string() + ".calls"; }

// The processes whose parent is this one, each as "pid state".
std::vector<std::string> ChildProcesses() {
    std::vector<std::string> children;
    const std::string self = std::to_string(getpid());
    std::error_code error;
    // If /proc cannot be opened, the error code makes this an empty loop, and the result looks
    // like no children.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries that are not processes, and processes that ended since the listing, have no line
        // to read.
        if (!std::getline(stat, line)) continue;
        // "pid (command) state parent ...": the command may hold blanks and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        // For "42 (a) b) S 7" this leaves " S 7": state S, parent 7.
        std::istringstream fields(line.substr(close + 1));
        std::string state, parent;
        fields >> state >> parent;
        if (parent == self) children.push_back(entry.path().filename().string() + " " + state);
    }
    return children;
}

}  // namespace

void WriteStandInRenderer(const fs::path& script) {
    // "$0" is the path the script was started by, so CallsOf needs that same path. Arguments must
    // hold no line break, since the reader counts lines.
    WriteFile(script,
              "#!/bin/sh\n"
              "{ echo \"call $#\"; for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done; } >> \"$0.calls\"\n");
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

void InstallStandInConsoleRenderer(const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::copy_file(OSTRAKE_STAND_IN_CONSOLE_RENDERER, path, fs::copy_options::overwrite_existing);
}

std::vector<std::vector<std::string>> CallsOf(const fs::path& script) {
    std::vector<std::vector<std::string>> calls;
    std::ifstream in(CallsFile(script));
    for (std::string line; std::getline(in, line);) {
        std::istringstream header(line);
        std::string word;
        size_t count = 0;
        // A missing or empty record gives no calls; "call 0" gives one call with no arguments.
        if (!(header >> word >> count) || word != "call") break;
        std::vector<std::string> arguments(count);
        for (std::string& argument : arguments) std::getline(in, argument);
        calls.push_back(std::move(arguments));
    }
    return calls;
}

::testing::AssertionResult NoChildProcessesRemain() {
    const auto deadline = std::chrono::steady_clock::now() + kChildDeadline;
    for (;;) {
        std::vector<std::string> children = ChildProcesses();
        if (children.empty()) return ::testing::AssertionSuccess();
        // Checked after a scan, so the children are looked at least once. Nothing here collects
        // them: an ended child stays listed as Z until other code waits for it.
        if (std::chrono::steady_clock::now() > deadline) {
            auto failure = ::testing::AssertionFailure() << "child processes (pid state) still there:";
            for (const std::string& child : children) failure << " [" << child << "]";
            return failure;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace ostrake::testing
