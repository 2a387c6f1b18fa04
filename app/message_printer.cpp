#include "message_printer.h"

#include <cstdio>
#include <string>

#include "terminal_progress.h"

namespace ostrake::cli {
namespace {

bool Shown(Verbosity verbosity, int severity) {
    if (severity == 1 || severity == 2) return true;
    if (severity == 4) return verbosity != Verbosity::Quiet;
    return verbosity == Verbosity::Verbose;
}

void PutLine(const std::string& line, TerminalProgress* progress) {
    if (progress) progress->Suspend();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (progress) progress->Resume();
}

}  // namespace

MessagePrinter::MessagePrinter(Verbosity verbosity, TerminalProgress* progress)
    : verbosity_(verbosity), progress_(progress), firstEntry_(XSI::host::LogEntries().size()) {
    XSI::host::SetLogListener([this](const XSI::host::LogEntry& entry) { Print(entry); });
}

MessagePrinter::~MessagePrinter() { XSI::host::SetLogListener(nullptr); }

void MessagePrinter::Print(const XSI::host::LogEntry& entry) {
    if (entry.severity == 1 || entry.severity == 2) sawError_ = true;
    if (!Shown(verbosity_, entry.severity)) return;
    PutLine(std::string(XSI::host::SeverityWord(entry.severity)) + ": " + entry.text + "\n", progress_);
}

bool MessagePrinter::Logged(std::string_view text) const {
    const std::vector<XSI::host::LogEntry>& entries = XSI::host::LogEntries();
    for (size_t i = firstEntry_; i < entries.size(); ++i) {
        if (entries[i].text == text) return true;
    }
    return false;
}

void MessagePrinter::Summary(const std::string& line) const {
    if (verbosity_ != Verbosity::Quiet) PutLine(line + "\n", progress_);
}

}  // namespace ostrake::cli
