#pragma once
#include <string_view>

#include "settings/export_settings.h"
#include "xsi_application.h"

namespace ostrake {

// Logs a message with a severity (1 fatal, 2 error, 4 warning, 8 information).
inline void Log(std::string_view text, XSI::siSeverityType severity = XSI::siInfoMsg) {
    XSI::Application().LogMessage(XSI::CString(text), severity);
}

// Logs an information message only while the debug switch (loglevel) is on.
inline void LogDebug(std::string_view text) {
    if (Settings().loglevel) Log(text, XSI::siInfoMsg);
}

}  // namespace ostrake
