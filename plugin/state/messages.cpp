/*
 * Routes messages to the host's log, directly or after holding them. A thread's MessageBuffer
 * keeps messages in order until LogAll passes them to LogToHost, which in turn diverts warnings to
 * the active FrameWarnings, if there is one. That object logs them with their frame counts when
 * its scope ends.
 */
#include "plugin/state/messages.h"

#include <algorithm>

namespace ostrake {
namespace {

// The animation export's frame warnings while they are held, or nullptr.
FrameWarnings*& ActiveFrameWarnings() {
    static FrameWarnings* active = nullptr;
    return active;
}

}  // namespace

void LogToHost(std::string_view text, XSI::siSeverityType severity) {
    if (FrameWarnings* warnings = ActiveFrameWarnings(); warnings && severity == XSI::siWarningMsg) {
        warnings->Hold(text);
        return;
    }
    XSI::Application().LogMessage(XSI::CString(text), severity);
}

// Scopes nest: each remembers the one it replaces, so they must end in reverse order.
FrameWarnings::FrameWarnings() : earlier_(ActiveFrameWarnings()) { ActiveFrameWarnings() = this; }

FrameWarnings::~FrameWarnings() {
    // Must come before the loop: with this object still active, LogToHost would hand the warnings
    // back to held_ while it is being walked.
    ActiveFrameWarnings() = earlier_;
    for (const Held& warning : held_) {
        if (warning.frames == 1) LogToHost(warning.text, XSI::siWarningMsg);
        else LogToHost(warning.text + " (on " + std::to_string(warning.frames) + " frames)", XSI::siWarningMsg);
    }
}

void FrameWarnings::Hold(std::string_view text) {
    auto found = std::find_if(held_.begin(), held_.end(), [&](const Held& held) { return held.text == text; });
    if (found == held_.end()) found = held_.insert(held_.end(), Held{std::string(text)});
    // Counts a frame once however often it repeats the text. A new entry has lastFrame -1, so
    // frame 0 counts too.
    if (found->lastFrame == frame_) return;
    found->lastFrame = frame_;
    ++found->frames;
}

void MessageBuffer::Add(std::string_view text, XSI::siSeverityType severity) {
    if (direct_) {
        LogToHost(text, severity);
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    held_.push_back({std::string(text), severity});
}

void MessageBuffer::LogAll() {
    std::vector<Held> held;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Takes the messages out under the lock and logs them after releasing it, so other threads
        // can go on adding meanwhile.
        held.swap(held_);
    }
    for (const Held& message : held) LogToHost(message.text, message.severity);
}

MessageBuffer*& ThreadMessageBuffer() {
    thread_local MessageBuffer* buffer = nullptr;
    return buffer;
}

}  // namespace ostrake
