#pragma once
#include "../standin.h"
// What a host scene file's JSON says when it is not well formed, as nlohmann's parser says it:
// the fast parser finds that something is wrong, and this finds the words and the place.
#include <cstddef>
#include <string>
#include <string_view>

#include "scene_files/json_value.h"

namespace XSI::host::scene_file {

// Reads the text with nlohmann's parser and the loader's checks and throws the first fault as a
// SceneFileError: a syntax error ("line L, column C" and what it expected), a key repeated in one
// object, nesting deeper than kMaxNesting or a number that no double holds (their JSON paths).
// Returns when the text has none of them.
void ThrowFirstJsonFault(std::string_view text);

// Whether a token is a JSON number as the grammar writes one.
bool IsJsonNumber(std::string_view token);
// What a number that no double holds reads as in a message.
std::string OverflowMessage(std::string_view token);

// "line L, column C" of a byte of the text.
std::string LineAndColumn(std::string_view text, size_t offset);

// A document that is one scalar, as a value (after the same checks).
JsonValue ScalarDocument(std::string_view text);

// A scalar as JSON text, as nlohmann writes it (messages quote values so).
std::string ScalarText(const JsonValue& value);
// A string as a quoted JSON string.
std::string QuotedText(const std::string& text);

}  // namespace XSI::host::scene_file
