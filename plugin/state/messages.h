#pragma once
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

// Logs a message with a severity (1 fatal, 2 error, 4 warning, 8 information).
inline void Log(std::string_view text, XSI::siSeverityType severity = XSI::siInfoMsg) {
    if (MessageBuffer* buffer = ThreadMessageBuffer()) buffer->Add(text, severity);
    else XSI::Application().LogMessage(XSI::CString(text), severity);
}

// Logs an information message only while the debug switch (loglevel) is on.
inline void LogDebug(std::string_view text) {
    if (Settings().loglevel) Log(text, XSI::siInfoMsg);
}

}  // namespace ostrake
