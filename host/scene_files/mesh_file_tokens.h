#pragma once
#include "../standin.h"
// Words and numbers of the text mesh formats (OBJ, ascii PLY), read without locale.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace XSI::host {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The next blank-separated word of `rest` (empty at the end); `rest` moves past it.
inline std::string_view NextWord(std::string_view& rest) {
    size_t begin = 0;
    while (begin < rest.size() && IsBlank(rest[begin])) ++begin;
    size_t end = begin;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    std::string_view word = rest.substr(begin, end - begin);
    rest.remove_prefix(end);
    return word;
}

// A whole word as a finite real number.
inline bool ParseReal(std::string_view word, double& out) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty()) return false;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// A whole word as an integer.
inline bool ParseInteger(std::string_view word, int64_t& out) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty()) return false;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return error == std::errc() && end == word.data() + word.size();
}

}  // namespace XSI::host
