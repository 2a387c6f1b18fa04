#pragma once
#include <string>
#include <string_view>

#include "command_line.h"
#include "document/message_log.h"

// The host's message log, printed on standard error as the messages come.
namespace ostrake::cli {

class MessagePrinter {
public:
    // Prints each new message as "<SEVERITY WORD>: <text>" as `verbosity` asks: fatal errors and
    // errors always, warnings unless quiet, the rest only when verbose. The progress line, when
    // drawn, steps aside for it.
    explicit MessagePrinter(Verbosity verbosity = Verbosity::Verbose);
    ~MessagePrinter();
    MessagePrinter(const MessagePrinter&) = delete;
    MessagePrinter& operator=(const MessagePrinter&) = delete;

    // Whether a message of severity 1 (fatal) or 2 (error) was logged.
    bool SawError() const { return sawError_; }
    // Whether a message of exactly this text was logged since the printer began.
    bool Logged(std::string_view text) const;
    // The command's own line of what it did ("Wrote out.xml: ..."), unless quiet.
    void Summary(const std::string& line) const;

private:
    void Print(const XSI::host::LogEntry& entry);

    Verbosity verbosity_;
    size_t firstEntry_;
    bool sawError_ = false;
};

}  // namespace ostrake::cli
