#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake queue merge QUEUE.lxq... -o ALL.lxq`: merges the queue files (queue_merge.h) and
// writes the merged one; an -o that names a folder gets FOLDER/<animation>.lxq. Says which
// frames were listed twice and which are missing; a queue file that cannot be read or used is
// a usage error (nothing is written), missing frames an error after the merged file is written.
// Returns the exit status.
int RunQueue(const CommandLine& commandLine);

}  // namespace ostrake::cli
