#include "render/run_program.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include "plugin/state/messages.h"
#include "render/child_reaper.h"
#include "settings/record/export_settings.h"

extern char** environ;

namespace ostrake {
namespace {

constexpr std::string_view kWindowsSuffix = ".exe";

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The executable to start: the one named, or, where it does not exist, the same path without
// ".exe" when that exists (as the renderer is installed on this platform).
std::string ExecutableToStart(const std::string& named) {
    if (Exists(named) || !named.ends_with(kWindowsSuffix)) return named;
    std::string bare = named.substr(0, named.size() - kWindowsSuffix.size());
    if (!Exists(bare)) return named;
    Log("Starting " + bare + " in place of " + named + ", which does not exist");
    return bare;
}

// The renderer starts as from a desktop: no descriptors of the host beyond the standard
// three, no blocked signals, and the default action for the signals a host often ignores.
class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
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

std::string RendererCommand::CommandLine() const { return "\"" + executable + "\" \"" + sceneFile + "\""; }

RendererCommand RendererCommandFor(std::string_view executableName, std::string sceneFile) {
    return {Settings().binPath.Str() + "/" + std::string(executableName), std::move(sceneFile)};
}

void RunProgram(const RendererCommand& command) {
    std::string executable = ExecutableToStart(command.executable);
    std::string sceneFile = command.sceneFile;
    char* arguments[] = {executable.data(), sceneFile.data(), nullptr};
    const SpawnSettings settings;
    pid_t child = 0;
    const int error = posix_spawn(&child, executable.c_str(), settings.Actions(), settings.Attributes(), arguments, environ);
    if (error != 0) {
        Log("Cannot start renderer: " + executable + ": " + std::strerror(error), XSI::siErrorMsg);
        return;
    }
    ReapWhenFinished(child);
}

}  // namespace ostrake
