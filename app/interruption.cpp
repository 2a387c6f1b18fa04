#include "interruption.h"

#include <signal.h>

#include <csignal>
#include <string>

#include "document/progress_state.h"
#include "exit_status.h"
#include "terminal_text.h"

namespace ostrake::cli {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t interruptSignal = 0;
struct sigaction previous[std::size(kSignals)];

void OnInterrupt(int signal) {
    interruptSignal = signal;
    XSI::host::PressCancelFromOutside();
}

void OnClosedPipe(int) {}

}  // namespace

InterruptHandling::InterruptHandling() {
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    // Reads and writes that a signal interrupts go on; the command stops at its next step.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        // A signal that the command was started ignoring stays ignored: `nohup ostrake ...`
        // goes on when the terminal closes, a background job of a script ignores Ctrl-C.
        sigaction(kSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler == SIG_IGN) continue;
        action.sa_handler = kSignals[i] == SIGPIPE ? OnClosedPipe : OnInterrupt;
        sigaction(kSignals[i], &action, nullptr);
    }
}

InterruptHandling::~InterruptHandling() {
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

bool Interrupted() { return interruptSignal != 0; }

const char* InterruptName() {
    switch (interruptSignal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "";
    }
}

int ReportInterrupted(Verbosity verbosity) {
    if (verbosity != Verbosity::Quiet) PrintCommandMessage(std::string("interrupted by ") + InterruptName());
    return interruptSignal == SIGHUP ? kExitHangUp : kExitInterrupted;
}

}  // namespace ostrake::cli
