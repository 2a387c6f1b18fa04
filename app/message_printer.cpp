/*
 * Relays the host's log to the terminal while a MessagePrinter lives, and answers afterwards what
 * was logged. The constructor registers Print as the log's listener and the destructor removes it.
 */
#include "message_printer.h"

#include <cstdio>
#include <string>

#include "terminal_text.h"

namespace ostrake::cli {
namespace {

bool Shown(Verbosity verbosity, int severity) {
    if (severity == 1 || severity == 2) return true;
    if (severity == 4) return verbosity != Verbosity::Quiet;
    return verbosity == Verbosity::Verbose;
}

}  // namespace

MessagePrinter::MessagePrinter(Verbosity verbosity)
    : verbosity_(verbosity), firstEntry_(XSI::host::LogEntries().size()) {
    // The listener keeps `this`, so the printer must stay at one address and must unregister
    // before it is gone.
    XSI::host::SetLogListener([this](const XSI::host::LogEntry& entry) { Print(entry); });
}

MessagePrinter::~MessagePrinter() { XSI::host::SetLogListener(nullptr); }

void MessagePrinter::Print(const XSI::host::LogEntry& entry) {
    // Noted ahead of the verbosity test, so SawError does not depend on what is shown.
    if (entry.severity == 1 || entry.severity == 2) sawError_ = true;
    if (!Shown(verbosity_, entry.severity)) return;
    // A name in the text may hold escape sequences: the terminal shows them, never acts on them.
    PutLines(std::string(XSI::host::SeverityWord(entry.severity)) + ": " + Printable(entry.text) + "\n");
}

bool MessagePrinter::Logged(std::string_view text) const {
    const std::vector<XSI::host::LogEntry>& entries = XSI::host::LogEntries();
    // Starts at the log's size when the printer was built, which leaves out older entries.
    // Messages that the verbosity kept off the screen are found too.
    for (size_t i = firstEntry_; i < entries.size(); ++i) {
        if (entries[i].text == text) return true;
    }
    return false;
}

void MessagePrinter::Summary(const std::string& line) const {
    if (verbosity_ != Verbosity::Quiet) PutLines(Printable(line) + "\n");
}

}  // namespace ostrake::cli
