/*
 * Converts floats to doubles through their shortest decimal text, and name bytes to UTF-8.
 * FileNumber puts a per-thread cache in front of ShortestTextNumber, and both give the same
 * result. HostName checks the whole name first and converts it only if that check fails.
 */
#include "importers/file_text.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <vector>

namespace XSI::host::import {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
size_t Utf8SequenceLength(std::string_view text) {
    // The text must not be empty, as the lead byte is read unchecked.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF cannot start a sequence, 0xC0 and 0xC1 would be overlong, and 0xF5 upwards lies
    // beyond U+10FFFF.
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return length;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace

double FileNumber(float value) {
    // Meshes repeat their numbers corner by corner: the last conversions are kept, by bits.
    struct Entry {
        uint32_t bits = 0;
        double number = 0.0;
    };
    // A fresh entry, bits 0 and number 0.0, is already right for 0.0f, so no "filled" flag is
    // needed.
    thread_local std::vector<Entry> cache(1 << 16);
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    // Round numbers have zero low bits: without the shift 1.0f and 2.0f would share slot 0. A
    // colliding value replaces the entry.
    Entry& entry = cache[(bits ^ (bits >> 15)) & 0xFFFF];
    if (entry.bits == bits) return entry.number;
    const double result = ShortestTextNumber(value);
    entry = {bits, result};
    return result;
}

double ShortestTextNumber(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = value;
    std::from_chars(text, written.ptr, result);
    return result;
}

std::string HostName(std::string_view bytes) {
    if (IsUtf8(bytes)) return std::string(bytes);
    std::string name;
    name.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            name += c;
        } else {
            // Two bytes per Latin-1 character above 0x7F: 0xE9 becomes 0xC3 0xA9.
            name += static_cast<char>(0xC0 | (byte >> 6));
            name += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return name;
}

}  // namespace XSI::host::import
