#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "export/common/finite_check.h"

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

// Appends a number of the scene text; one that is not finite is counted (finite_check.h).
template <typename Number>
void AppendNumber(std::string& out, Number value) {
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) CountNonFiniteNumber();
    }
    char buffer[kMaxNumberText];
    char* end = FormatNumber(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

}  // namespace ostrake
