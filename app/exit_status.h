#pragma once

// The exit statuses of the `ostrake` command.
namespace ostrake::cli {

constexpr int kExitSuccess = 0;
// The plug-in logged a message of severity 1 (fatal) or 2 (error) during the run.
constexpr int kExitLoggedError = 1;
// A usage error, or an input (scene, plug-in library) that cannot be loaded; nothing written.
constexpr int kExitUsage = 2;

}  // namespace ostrake::cli
