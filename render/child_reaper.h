#pragma once
#include <sys/types.h>

namespace ostrake {

// Collects a child process of the plug-in once it has ended, so that none is left a zombie.
// A background thread watches the children; it ends with the plug-in (when the library is
// unloaded or the process exits). Children of the host are never touched.
void ReapWhenFinished(pid_t child);

}  // namespace ostrake
