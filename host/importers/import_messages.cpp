/*
 * Formats import messages with the file's name in front and passes them to the host's log,
 * warnings and notes differing in severity.
 */
#include "importers/import_messages.h"

#include "document/message_log.h"

namespace XSI::host::import {

void Warn(const std::string& file, const std::string& what) { AppendLog(file + ": " + what, 4); }

void Note(const std::string& file, const std::string& what) { AppendLog(file + ": " + what, 8); }

void ReportDroppedFaces(const std::string& file, size_t count) {
    if (count == 0) return;
    // Gives "dropped 1 degenerate face", but "dropped 2 degenerate faces".
    Warn(file, "dropped " + std::to_string(count) + (count == 1 ? " degenerate face" : " degenerate faces") +
                   " (fewer than three distinct corners, or no area)");
}

}  // namespace XSI::host::import
