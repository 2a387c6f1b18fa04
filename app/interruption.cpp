#include "interruption.h"

#include <signal.h>

#include <csignal>
#include <cstdio>

#include "document/progress_state.h"
#include "exit_status.h"

namespace ostrake::cli {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t interruptSignal = 0;
struct sigaction previous[2];

void OnInterrupt(int signal) {
    interruptSignal = signal;
    XSI::host::PressCancelFromOutside();
}

}  // namespace

InterruptHandling::InterruptHandling() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Reads and writes that a signal interrupts go on; the command stops at its next step.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

InterruptHandling::~InterruptHandling() {
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

bool Interrupted() { return interruptSignal != 0; }

const char* InterruptName() {
    switch (interruptSignal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "";
    }
}

int ReportInterrupted(Verbosity verbosity) {
    if (verbosity != Verbosity::Quiet) std::fprintf(stderr, "ostrake: interrupted by %s\n", InterruptName());
    return kExitInterrupted;
}

}  // namespace ostrake::cli
