#pragma once

// The exit statuses of the `ostrake` command.
namespace ostrake::cli {

constexpr int kExitSuccess = 0;
// The plug-in logged a message of severity 1 (fatal) or 2 (error) during the run, an output
// could not be written, or the command failed in itself (memory ran out).
constexpr int kExitLoggedError = 1;
// A usage error, or an input (scene, plug-in library) that cannot be loaded; nothing written.
constexpr int kExitUsage = 2;
// SIGINT or SIGTERM cancelled the run (128 + SIGINT, as shells report Ctrl-C).
constexpr int kExitInterrupted = 130;
// SIGHUP cancelled the run: the terminal was closed (128 + SIGHUP).
constexpr int kExitHangUp = 129;

}  // namespace ostrake::cli
