#pragma once
#include "../standin.h"
#include <functional>
#include <string>
#include <vector>

// The host's message log: every message with its severity, in order.
namespace XSI::host {

struct LogEntry {
    std::string text;
    int severity = 8;
};

const std::vector<LogEntry>& LogEntries();
void ClearLog();
void AppendLog(std::string text, int severity);
// Called for every new message (the command line prints them as they come).
void SetLogListener(std::function<void(const LogEntry&)> listener);

// The word for a severity: FATAL 1, ERROR 2, WARNING 4, INFO 8, VERBOSE 16.
const char* SeverityWord(int severity);

}  // namespace XSI::host
