/*
 * Keeps one process-wide list of log entries in the order they were appended and passes each new
 * one to a single optional listener, which clearing the log leaves in place.
 */
#include "document/message_log.h"

namespace XSI::host {
namespace {

struct MessageLog {
    std::vector<LogEntry> entries;
    std::function<void(const LogEntry&)> listener;
};

MessageLog& TheLog() {
    static MessageLog log;
    return log;
}

}  // namespace

const std::vector<LogEntry>& LogEntries() { return TheLog().entries; }
void ClearLog() { TheLog().entries.clear(); }

void AppendLog(std::string text, int severity) {
    MessageLog& log = TheLog();
    log.entries.push_back({std::move(text), severity});
    // The listener gets a reference into the vector, which holds only until the next append or
    // clear. An empty std::function would throw if called, hence the test.
    if (log.listener) log.listener(log.entries.back());
}

void SetLogListener(std::function<void(const LogEntry&)> listener) { TheLog().listener = std::move(listener); }

const char* SeverityWord(int severity) {
    switch (severity) {
        case 1: return "FATAL";
        case 2: return "ERROR";
        case 4: return "WARNING";
        case 8: return "INFO";
        case 16: return "VERBOSE";
        default: return "MESSAGE";
    }
}

}  // namespace XSI::host
