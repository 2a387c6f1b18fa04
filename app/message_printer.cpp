#include "message_printer.h"

#include <cstdio>
#include <string>

#include "terminal_progress.h"

namespace ostrake::cli {

MessagePrinter::MessagePrinter(TerminalProgress* progress) : progress_(progress) {
    XSI::host::SetLogListener([this](const XSI::host::LogEntry& entry) { Print(entry); });
}

MessagePrinter::~MessagePrinter() { XSI::host::SetLogListener(nullptr); }

void MessagePrinter::Print(const XSI::host::LogEntry& entry) {
    if (entry.severity == 1 || entry.severity == 2) sawError_ = true;
    if (progress_) progress_->Suspend();
    std::string line = std::string(XSI::host::SeverityWord(entry.severity)) + ": " + entry.text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (progress_) progress_->Resume();
}

}  // namespace ostrake::cli
