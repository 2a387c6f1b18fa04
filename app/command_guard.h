#pragma once
#include <functional>

namespace ostrake::cli {

// Runs a command and returns its exit status. Whatever it throws (memory running out among
// others) ends it with "ostrake: <what failed>" on standard error and status 1, once the objects
// of the run (the plug-in among them) are unwound; nothing escapes.
int RunGuarded(const std::function<int()>& command) noexcept;

}  // namespace ostrake::cli
