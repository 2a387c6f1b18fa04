#include "export/common/scene_text.h"

namespace ostrake::text {

void AppendEscaped(std::string& out, std::string_view value) {
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
}

std::string Escaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    AppendEscaped(out, value);
    return out;
}

std::string CommentText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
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
