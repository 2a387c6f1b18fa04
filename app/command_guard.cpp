#include "command_guard.h"

#include <cstdio>
#include <exception>
#include <new>

#include "exit_status.h"

namespace ostrake::cli {

int RunGuarded(const std::function<int()>& command) noexcept {
    try {
        return command();
    } catch (const std::bad_alloc&) {
        std::fputs("ostrake: out of memory; the command stopped\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ostrake: %s; the command stopped\n", failure.what());
    } catch (...) {
        std::fputs("ostrake: an unknown failure; the command stopped\n", stderr);
    }
    return kExitLoggedError;
}

}  // namespace ostrake::cli
