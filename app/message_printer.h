#pragma once

#include "document/message_log.h"

// The host's message log, printed on standard error as the messages come.
namespace ostrake::cli {

class TerminalProgress;

class MessagePrinter {
public:
    // Prints every new message as "<SEVERITY WORD>: <text>"; the progress line, when drawn,
    // steps aside for it.
    explicit MessagePrinter(TerminalProgress* progress = nullptr);
    ~MessagePrinter();
    MessagePrinter(const MessagePrinter&) = delete;
    MessagePrinter& operator=(const MessagePrinter&) = delete;

    // Whether a message of severity 1 (fatal) or 2 (error) was logged.
    bool SawError() const { return sawError_; }

private:
    void Print(const XSI::host::LogEntry& entry);

    TerminalProgress* progress_;
    bool sawError_ = false;
};

}  // namespace ostrake::cli
