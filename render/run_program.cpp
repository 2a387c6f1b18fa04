/*
 * Turns a renderer command into a child process. The folder and the options come from the
 * settings; StartRenderer picks the executable that exists, builds the argument vector and spawns
 * it under the conditions that SpawnSettings prepares. RunProgram hands the child over to be
 * collected in the background, whereas a caller that passes a WatchedStart must collect it itself.
 * CommandLine only makes text for the log and plays no part in the start.
 */
#include "render/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "plugin/state/messages.h"
#include "render/child_reaper.h"
#include "settings/record/export_settings.h"

extern char** environ;

namespace ostrake {
namespace {

constexpr std::string_view kWindowsSuffix = ".exe";
constexpr std::string_view kPlainCharacters = "-_.,:/=+@%";

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string WithoutWindowsSuffix(const std::string& named) {
    // The callers check the suffix first: for a name shorter than four characters the subtraction
    // would wrap around and the whole name would come back.
    return named.substr(0, named.size() - kWindowsSuffix.size());
}

// The executable to start: the one named, or, where it does not exist, the same path without
// ".exe" when that exists (as the renderer is installed on this platform).
std::string ExecutableToStart(const std::string& named) {
    if (Exists(named) || !named.ends_with(kWindowsSuffix)) return named;
    std::string bare = WithoutWindowsSuffix(named);
    // With neither file there, the name as configured is kept, so the failed start is reported
    // under the path the user knows.
    if (!Exists(bare)) return named;
    Log("Starting " + bare + " in place of " + named + ", which does not exist");
    return bare;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsPlain(const std::string& argument) {
    // An empty argument does not count as plain, so the log shows it as a pair of quotes instead
    // of nothing. "-p" and "8" stay bare, while a text with a space or a semicolon is quoted.
    return !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               kPlainCharacters.find(c) != std::string_view::npos;
    });
}

// The renderer starts as from a desktop: no descriptors of the host beyond the standard
// three, no blocked signals, and the default action for the signals a host often ignores. A
// watched renderer leads a process group of its own, reads nothing (a process group in the
// background that read the terminal would be stopped) and writes its output to a file.
class SpawnSettings {
public:
    explicit SpawnSettings(const WatchedStart* watched) {
        posix_spawn_file_actions_init(&actions_);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (watched) {
            posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, watched->outputFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // File actions run in the order they are added: standard output must already be the
            // file when it is duplicated. Sharing one open file, the two streams also share its
            // write position and do not overwrite each other.
            posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        // Runs in the child alone, so the host's own descriptors stay open.
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // An ignored signal stays ignored in a newly executed program, so the defaults have to be
        // asked for.
        for (int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        // Group 0 stands for a new group whose id is the child's own pid, which lets a watcher
        // signal the whole group through the negated pid. It counts only with
        // POSIX_SPAWN_SETPGROUP set, so an unwatched renderer stays in the host's group.
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(&attributes_, flags);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

std::string RendererCommand::CommandLine() const {
    std::string line = Quoted(executable);
    for (const std::string& option : options) line += " " + (IsPlain(option) ? option : Quoted(option));
    return line + " " + Quoted(sceneFile);
}

RendererCommand RendererCommandFor(std::string_view executableName, std::string sceneFile) {
    return {Settings().binPath.Str() + "/" + std::string(executableName), {}, std::move(sceneFile)};
}

std::vector<std::string> RunSettingsOptions() {
    const ExportSettings& settings = Settings();
    std::vector<std::string> options;
    // Option and value are separate arguments: 8 threads give "-p" and "8". At 0 or below the
    // option is left out.
    if (settings.bthreads > 0) options.insert(options.end(), {"-p", std::to_string(settings.bthreads)});
    if (!settings.bservers.IsEmpty()) options.insert(options.end(), {"-c", settings.bservers.Str()});
    return options;
}

bool ExecutableExists(const std::string& named) {
    return Exists(named) || (named.ends_with(kWindowsSuffix) && Exists(WithoutWindowsSuffix(named)));
}

pid_t StartRenderer(const RendererCommand& command, const WatchedStart* watched) {
    std::string executable = ExecutableToStart(command.executable);
    // Copied because posix_spawn takes pointers to non-const text. The list is complete before any
    // pointer is taken, since a later push_back could move the strings; the null pointer added
    // last marks the end of the arguments.
    std::vector<std::string> texts = command.options;
    texts.push_back(command.sceneFile);
    std::vector<char*> arguments{executable.data()};
    for (std::string& text : texts) arguments.push_back(text.data());
    arguments.push_back(nullptr);
    const SpawnSettings settings(watched);
    pid_t child = 0;
    // posix_spawn returns the error number itself, so the message is made from that value and not
    // from errno.
    const int error =
        posix_spawn(&child, executable.c_str(), settings.Actions(), settings.Attributes(), arguments.data(), environ);
    if (error != 0) {
        Log("Cannot start renderer: " + executable + ": " + std::strerror(error), XSI::siErrorMsg);
        return -1;
    }
    return child;
}

void RunProgram(const RendererCommand& command) {
    const pid_t child = StartRenderer(command);
    // A failed start has been logged by now and leaves no child to collect.
    if (child > 0) ReapWhenFinished(child);
}

}  // namespace ostrake
