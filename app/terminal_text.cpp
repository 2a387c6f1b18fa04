/*
 * Makes text printable by writing out what a terminal would act on, and prints lines on standard
 * error around a line drawn in place. Printable walks the bytes and lets SequenceLength, with
 * LeadOf's table of ranges, decide which bytes above ASCII are UTF-8. PutLines writes its text
 * unchanged, so text from elsewhere has to go through Printable first. The registered line is
 * shared by the whole program and not owned here: whoever sets it must withdraw it before it is
 * destroyed.
 */
#include "terminal_text.h"

#include <cstdio>

namespace ostrake::cli {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

std::string Escaped(const char* prefix, unsigned int value, int digits) {
    std::string text = prefix;
    // Takes four bits at a time from the top: 0x1B in 2 digits uses shifts 4 and 0, giving "1" and
    // "B".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
    return text;
}

// What a byte that starts a UTF-8 sequence says: the sequence's length, and the range of its
// second byte (which rules out overlong forms, surrogates and code points above U+10FFFF).
struct Lead {
    size_t length;
    unsigned char low, high;
};

Lead LeadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    // Has to come before the range 0xE1 to 0xEF, which contains 0xED, or surrogates would pass.
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    // Continuation bytes, 0xC0 and 0xC1 (overlong forms only) and bytes above 0xF4 start no
    // sequence.
    return {0, 0, 0};
}

// The length of the well-formed UTF-8 sequence that starts the text, or 0.
size_t SequenceLength(std::string_view text) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so the text must not be empty. The size is compared before
    // the second byte is read, and a sequence cut off by the text's end counts as malformed.
    const Lead lead = LeadOf(byte(0));
    if (lead.length == 0 || text.size() < lead.length || byte(1) < lead.low || byte(1) > lead.high) return 0;
    for (size_t i = 2; i < lead.length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return lead.length;
}

}  // namespace

std::string Printable(std::string_view text, Tab tab) {
    std::string printable;
    printable.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x20 && c < 0x7F) || (c == '\t' && tab == Tab::Kept)) {
            printable += static_cast<char>(c);
            ++i;
        } else if (c == '\n' || c == '\t') {
            // A tab arrives here only with Tab::Escaped; the branch above takes it otherwise.
            printable += c == '\n' ? "\\n" : "\\t";
            ++i;
        } else if (c < 0x80) {
            printable += Escaped("\\x", c, 2);
            ++i;
        } else if (const size_t length = SequenceLength(text.substr(i)); length == 0) {
            // Gives up one byte only and reads on at the next, so 0xE2 followed by "A" becomes
            // "\xE2" and a plain "A".
            printable += Escaped("\\x", c, 2);
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // The second byte equals the code point here: 0xC2 0x9B is U+009B. It exists, since
            // SequenceLength has already accepted the pair.
            printable += Escaped("\\u", static_cast<unsigned char>(text[i + 1]), 4);  // U+0080..U+009F
            i += 2;
        } else {
            printable.append(text.substr(i, length));
            i += length;
        }
    }
    return printable;
}

namespace {

LineInPlace* lineInPlace = nullptr;

}  // namespace

void SetLineInPlace(LineInPlace* line) { lineInPlace = line; }

LineInPlace* CurrentLineInPlace() { return lineInPlace; }

void PutLines(std::string_view lines) {
    if (lineInPlace) lineInPlace->Suspend();
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
    if (lineInPlace) lineInPlace->Resume();
}

void PrintCommandMessage(std::string_view message) { PutLines("ostrake: " + Printable(message) + "\n"); }

}  // namespace ostrake::cli
