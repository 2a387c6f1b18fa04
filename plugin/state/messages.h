#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "settings/record/export_settings.h"
#include "xsi_application.h"

namespace ostrake {

// Messages held back to be logged later, in order. The host's log may be written from the
// calling thread only, and an export that works on several threads logs in the order of a
// serial export: each thread's messages go to the buffer it has set, and the calling thread
// logs the buffers in their order. Adding is safe from any thread.
class MessageBuffer {
public:
    void Add(std::string_view text, XSI::siSeverityType severity);
    // Logs every message held and empties the buffer (calling thread only).
    void LogAll();
    // From now on, logs each message at once (a buffer of the calling thread's only, once
    // nothing that comes before it is held any more).
    void LogFromNowOn() {
        LogAll();
        direct_ = true;
    }

private:
    struct Held {
        std::string text;
        XSI::siSeverityType severity;
    };
    std::mutex lock_;
    std::vector<Held> held_;
    bool direct_ = false;
};

// The buffer that this thread's messages go to, or nullptr: straight to the host's log.
MessageBuffer*& ThreadMessageBuffer();

// Sets this thread's buffer for a scope and puts the earlier one back at its end.
class MessagesTo {
public:
    explicit MessagesTo(MessageBuffer* buffer) : earlier_(ThreadMessageBuffer()) { ThreadMessageBuffer() = buffer; }
    ~MessagesTo() { ThreadMessageBuffer() = earlier_; }
    MessagesTo(const MessagesTo&) = delete;
    MessagesTo& operator=(const MessagesTo&) = delete;

private:
    MessageBuffer* earlier_;
};

// Puts a message in the host's log (calling thread), unless the frames of an animation are
// being exported and it is a warning: FrameWarnings holds it.
void LogToHost(std::string_view text, XSI::siSeverityType severity);

// Logs a message with a severity (1 fatal, 2 error, 4 warning, 8 information).
inline void Log(std::string_view text, XSI::siSeverityType severity = XSI::siInfoMsg) {
    if (MessageBuffer* buffer = ThreadMessageBuffer()) buffer->Add(text, severity);
    else LogToHost(text, severity);
}

// The warnings of the frames of an animation export, for the length of its scope: a warning
// that every frame repeats is said once, with the count of the frames that said it
// ("... (on 20 frames)"), when the scope ends. Warnings are held, each once in the order they
// first came, and said at the end; other messages go to the log at once. Calling thread.
class FrameWarnings {
public:
    FrameWarnings();
    // Says the warnings held.
    ~FrameWarnings();
    FrameWarnings(const FrameWarnings&) = delete;
    FrameWarnings& operator=(const FrameWarnings&) = delete;

    // The warnings from now on are the next frame's.
    void NextFrame() { ++frame_; }
    void Hold(std::string_view text);

private:
    struct Held {
        std::string text;
        int64_t frames = 0;
        int64_t lastFrame = -1;
    };
    std::vector<Held> held_;
    int64_t frame_ = 0;
    FrameWarnings* earlier_;
};

// Logs an information message only while the debug switch (loglevel) is on.
inline void LogDebug(std::string_view text) {
    if (Settings().loglevel) Log(text, XSI::siInfoMsg);
}

}  // namespace ostrake
