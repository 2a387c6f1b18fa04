#pragma once
#include "../standin.h"
// Loading stops when the command is cancelled (Ctrl-C, SIGTERM): the readers look at the cancel
// state every so many values or bytes, so that a cancel takes effect within a fraction of a second.
#include <cstddef>

namespace XSI::host::scene_file {

// Thrown by a reader that finds the load cancelled; the loader reports it and keeps nothing.
struct LoadCancelled {};

// Throws LoadCancelled when the cancel has been pressed from outside the host's thread (the
// command's signal handler).
void ThrowIfCancelled();

// Counts work (values read, rows, polygons) on the calling thread, whichever reader does it, and
// looks at the cancel state once every 16384 units.
void CountWork(size_t units = 1);

// The readers' handle on CountWork.
class CancelCheck {
public:
    void Step(size_t units = 1) { CountWork(units); }
};

}  // namespace XSI::host::scene_file
