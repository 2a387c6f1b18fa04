#pragma once

#include "command_line.h"

// The signals that would end a command abruptly: a cancel, or nothing, instead.
namespace ostrake::cli {

// For the life of the object, SIGINT, SIGTERM and SIGHUP (the terminal closed) press the host's
// progress-bar cancel, as a person would: the export in progress stops at its next item,
// removes its temporary files and writes nothing; an animation export keeps the frames written
// before. The handler only sets lock-free flags; the command looks at them between its steps.
// A signal ignored when the command started (nohup) stays ignored. SIGPIPE does nothing: a write to a pipe whose reader is gone fails, and what it would have
// printed is dropped, instead of the command ending. (A caught signal is the default again in
// a program the command starts, an ignored one would stay ignored.)
class InterruptHandling {
public:
    InterruptHandling();
    ~InterruptHandling();
    InterruptHandling(const InterruptHandling&) = delete;
    InterruptHandling& operator=(const InterruptHandling&) = delete;
};

// Whether SIGINT, SIGTERM or SIGHUP arrived, and which ("SIGINT"); empty when none.
bool Interrupted();
const char* InterruptName();
// The exit status of an interrupted run (130; 129 for SIGHUP), after saying "ostrake:
// interrupted by SIGINT" unless quiet.
int ReportInterrupted(Verbosity verbosity);

}  // namespace ostrake::cli
