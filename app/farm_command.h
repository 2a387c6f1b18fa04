#pragma once

#include "command_line.h"

namespace ostrake::cli {

// `ostrake farm SCENE --anim --chunk N -o OUT/`: loads the plug-in and the scene, opens its page
// with the command line's changes, cuts the frames of its animation (the play range, or
// --frames among them) into chunks of N and writes the job's scripts into OUT/farm/ and
// OUT/SUBMIT.txt (farm_scripts.h, farm_schedulers.h); exports nothing. Returns the exit status.
int RunFarm(const CommandLine& commandLine);

}  // namespace ostrake::cli
