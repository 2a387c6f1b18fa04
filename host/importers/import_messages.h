#pragma once
#include "../standin.h"
// What an import tells the user besides its result: warnings and notes on the host's log, each
// naming the file.
#include <string>

namespace XSI::host::import {

// A warning about the file (severity 4): "<file>: <what>".
void Warn(const std::string& file, const std::string& what);
// A note about the file (severity 8): "<file>: <what>".
void Note(const std::string& file, const std::string& what);
// One warning counting the degenerate faces dropped from a file's meshes; none for a count of 0.
void ReportDroppedFaces(const std::string& file, size_t count);

}  // namespace XSI::host::import
