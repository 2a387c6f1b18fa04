#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

#include "render/run_program.h"

namespace ostrake {

// A console renderer that the plug-in starts and watches until it ends: started in a process
// group of its own, its output in a file. However the watcher leaves (an abort, an error), the
// renderer is ended and collected.
class RendererProcess {
public:
    RendererProcess() = default;
    ~RendererProcess() { Stop(); }
    RendererProcess(const RendererProcess&) = delete;
    RendererProcess& operator=(const RendererProcess&) = delete;

    // False, with "Cannot start renderer: ..." logged, when it does not start.
    bool Start(const RendererCommand& command, const std::string& outputFile);
    // Its wait status once it has ended (and is collected), else nothing.
    std::optional<int> Ended();
    // Ends it and what it started, and waits for it: a request to stop, then, if it is still
    // there after some seconds, a kill.
    void Stop();

private:
    pid_t pid_ = -1;
};

// How a renderer ended, for a message: "exit status 3", "signal 11 (Segmentation fault)".
std::string EndOfRenderer(int waitStatus);

}  // namespace ostrake
