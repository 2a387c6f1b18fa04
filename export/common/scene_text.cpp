/*
 * Turns names and values into text that an XML parser accepts and builds elements from it.
 * Attribute values go through AppendEscaped, which has XmlName replace what XML cannot hold and
 * then escapes the markup characters; CommentText shares that replacement but breaks up hyphens
 * instead of escaping. Output is appended to a string the caller owns, so tags stand in the order
 * of the calls.
 */
#include "export/common/scene_text.h"

#include <algorithm>

#include "export/common/export_in_progress.h"
#include "plugin/state/messages.h"

namespace ostrake::text {
namespace {

// Printable ASCII only: nothing that XmlName could change.
bool IsPlain(std::string_view value) {
    // A byte of 0x80 or more fails whether char is signed (it is negative) or unsigned (it is
    // above 0x7E); an empty value passes.
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool IsContinuation(std::string_view text, size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The length of the UTF-8 character at `at` when it is one that XML 1.0 can hold, else 0.
size_t XmlCharacterLength(std::string_view text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4) return 0;
    // Masks off the length bits of the lead byte: for E2 82 AC, 0xE2 & 0x0F is 2, and the
    // continuation bytes bring it to 0x82 and then 0x20AC.
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(text, at + i)) return 0;
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    // The smallest code point that needs each length: C0 AF decodes to 0x2F, below 0x80, and is
    // refused.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF) return 0;  // an overlong form, or past Unicode
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
    return length;
}

// A name with its control characters and stray bytes shown as \xNN, for a message.
std::string Shown(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (size_t at = 0; at < name.size();) {
        const size_t length = XmlCharacterLength(name, at);
        const unsigned char byte = static_cast<unsigned char>(name[at]);
        // Tab, line feed and carriage return have length 1 but would break up the message, so the
        // second test shows them as \xNN too.
        if (length == 0 || byte < 0x20) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
            ++at;
        } else {
            shown.append(name.substr(at, length));
            at += length;
        }
    }
    return shown;
}

void WarnOnce(std::string_view name, const std::string& written) {
    // The export is tested first because the record of names already reported belongs to it;
    // outside an export nothing is logged.
    if (!ExportUnderWay() || !CurrentExport().namesReplaced.FirstTime(std::string(name))) return;
    Log("The name \"" + Shown(name) + "\" holds characters that XML cannot hold; it is written as \"" + written + "\"",
        XSI::siWarningMsg);
}

void AppendEscapedText(std::string& out, std::string_view value) {
    // One pass over the original characters, so the & of an inserted reference is not escaped
    // again. A parser turns a raw tab or line feed in an attribute into a space, hence the numeric
    // references.
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
}

}  // namespace

std::string XmlName(std::string_view name) {
    if (IsPlain(name)) return std::string(name);
    std::string safe;
    safe.reserve(name.size());
    for (size_t at = 0; at < name.size();) {
        const size_t length = XmlCharacterLength(name, at);
        // Only one byte is passed over, so an encoded surrogate such as ED A0 80 becomes three
        // underscores.
        if (length == 0) {
            safe += '_';
            ++at;
        } else {
            safe.append(name.substr(at, length));
            at += length;
        }
    }
    // Valid UTF-8 and tabs take this slower path too but come out unchanged, so only a real
    // difference warns.
    if (safe != name) WarnOnce(name, safe);
    return safe;
}

void AppendEscaped(std::string& out, std::string_view value) {
    if (IsPlain(value)) AppendEscapedText(out, value);
    else AppendEscapedText(out, XmlName(value));
}

std::string Escaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    AppendEscaped(out, value);
    return out;
}

std::string CommentText(std::string_view value) {
    const std::string safe = XmlName(value);
    std::string out;
    out.reserve(safe.size());
    for (char c : safe) {
        // Looks at the output, not the input, so longer runs are split as well: "---" becomes "- -
        // -", and the check after the loop adds a final space.
        if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
        out += c;
    }
    // A comment may not end in "-" right before its closing "-->".
    if (!out.empty() && out.back() == '-') out += ' ';
    return out;
}

std::string Number(double value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

std::string Number(float value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

std::string Number(int64_t value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

std::string Point(double x, double y, double z) { return Number(x) + ", " + Number(y) + ", " + Number(z); }
std::string Point(const XSI::MATH::CVector3& point) { return Point(point.GetX(), point.GetY(), point.GetZ()); }

// The start tag stays unfinished until Empty or Open is called; there is no destructor to close
// it. The indent and the name are written unescaped.
Element::Element(std::string& out, std::string_view indent, std::string_view name) : out_(out) {
    out_ += indent;
    out_ += '<';
    out_ += name;
}

Element& Element::Attr(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    AppendEscaped(out_, value);
    out_ += '"';
    return *this;
}

Element& Element::AttrOnNextLine(std::string_view indent, std::string_view name, std::string_view value) {
    out_ += '\n';
    out_ += indent;
    out_ += name;
    out_ += "=\"";
    AppendEscaped(out_, value);
    out_ += '"';
    return *this;
}

void Element::Empty() { out_ += "/>\n"; }
void Element::Open() { out_ += ">\n"; }

void EndTag(std::string& out, std::string_view indent, std::string_view name) {
    out += indent;
    out += "</";
    out += name;
    out += ">\n";
}

}  // namespace ostrake::text
