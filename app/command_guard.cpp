/*
 * Keeps exceptions from leaving a command by turning each into a message and kExitLoggedError.
 */
#include "command_guard.h"

#include <string>
#include <exception>
#include <new>

#include "exit_status.h"
#include "terminal_text.h"

namespace ostrake::cli {

int RunGuarded(const std::function<int()>& command) noexcept {
    try {
        return command();
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first; placed second,
        // it would never be reached.
        PrintCommandMessage("out of memory; the command stopped");
    } catch (const std::exception& failure) {
        PrintCommandMessage(std::string(failure.what()) + "; the command stopped");
    } catch (...) {
        PrintCommandMessage("an unknown failure; the command stopped");
    }
    return kExitLoggedError;
}

}  // namespace ostrake::cli
