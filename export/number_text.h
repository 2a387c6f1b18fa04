#pragma once
#include <charconv>
#include <cstdint>
#include <string>

namespace ostrake {

// Number text in the scene and the side files, formatted in place for speed: the same text as
// the host's value-to-text conversion (shortest round-trip form, "." as decimal separator,
// integers and integral reals without a fraction: 12.0 gives "12"), which a test pins.
// Writes into [first, last) and returns the end; kMaxNumberText bytes always suffice.
constexpr size_t kMaxNumberText = 32;

inline char* FormatNumber(char* first, char* last, double value) { return std::to_chars(first, last, value).ptr; }
inline char* FormatNumber(char* first, char* last, float value) { return std::to_chars(first, last, value).ptr; }
inline char* FormatNumber(char* first, char* last, int64_t value) { return std::to_chars(first, last, value).ptr; }
inline char* FormatNumber(char* first, char* last, int value) { return std::to_chars(first, last, value).ptr; }

template <typename Number>
void AppendNumber(std::string& out, Number value) {
    char buffer[kMaxNumberText];
    char* end = FormatNumber(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

}  // namespace ostrake
