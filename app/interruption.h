#pragma once

#include "command_line.h"

// Ctrl-C and SIGTERM while a command runs: a cancel, not an abrupt end.
namespace ostrake::cli {

// For the life of the object, SIGINT and SIGTERM press the host's progress-bar cancel, as a
// person would: the export in progress stops at its next item, removes its temporary files and
// writes nothing; an animation export keeps the frames written before. The handler only sets
// lock-free flags; the command looks at them between its steps.
class InterruptHandling {
public:
    InterruptHandling();
    ~InterruptHandling();
    InterruptHandling(const InterruptHandling&) = delete;
    InterruptHandling& operator=(const InterruptHandling&) = delete;
};

// Whether SIGINT or SIGTERM arrived, and which ("SIGINT"); empty when none.
bool Interrupted();
const char* InterruptName();
// The exit status of an interrupted run (130), after saying "ostrake: interrupted by SIGINT"
// unless quiet.
int ReportInterrupted(Verbosity verbosity);

}  // namespace ostrake::cli
