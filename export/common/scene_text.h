#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "export/common/number_text.h"
#include "xsi_math.h"

// The helpers that every scene writer uses for its text, so that escaping and number text
// live in one place. A line is written as: indent, "<name", each attribute as a space, the
// name, "=" and the value in double quotes, then "/>" or ">" and a line feed.
namespace ostrake::text {

// A name as XML 1.0 can hold it: every character that it cannot (a control character other than
// tab, line feed and carriage return, U+FFFE, U+FFFF, a byte that is not part of a UTF-8
// character, an encoded surrogate) becomes "_". A name that changes is said in a warning, once
// per export.
std::string XmlName(std::string_view name);

// Appends a value as XmlName gives it, with &, <, >, " and ' escaped and tab, line feed and
// carriage return as character references (so that the value reads back as it is); a plain
// name is unchanged.
void AppendEscaped(std::string& out, std::string_view value);
std::string Escaped(std::string_view value);
// Comment text as XmlName gives it, with every "--" broken up, so that the comment stays well
// formed.
std::string CommentText(std::string_view value);

// Number text: the host's value-to-text conversion.
std::string Number(double value);
std::string Number(float value);
std::string Number(int64_t value);
inline std::string Number(int value) { return Number(static_cast<int64_t>(value)); }
// Three coordinates as "x, y, z".
std::string Point(double x, double y, double z);
std::string Point(const XSI::MATH::CVector3& point);

// One element on one line: Element(out, "\t", "float").Attr("name", "fov").Attr("value", v).Empty();
class Element {
public:
    Element(std::string& out, std::string_view indent, std::string_view name);
    Element& Attr(std::string_view name, std::string_view value);
    Element& Attr(std::string_view name, const char* value) { return Attr(name, std::string_view(value)); }
    Element& Attr(std::string_view name, const std::string& value) { return Attr(name, std::string_view(value)); }
    Element& Attr(std::string_view name, double value) { return Attr(name, Number(value)); }
    Element& Attr(std::string_view name, float value) { return Attr(name, Number(value)); }
    Element& Attr(std::string_view name, int value) { return Attr(name, Number(value)); }
    // An attribute on a line of its own: a line feed, the indent, name="value".
    Element& AttrOnNextLine(std::string_view indent, std::string_view name, std::string_view value);
    // Ends the element: "/>" and a line feed.
    void Empty();
    // Ends the start tag: ">" and a line feed.
    void Open();

private:
    std::string& out_;
};

// One property line: indent, <tag name=".." value=".."/>.
template <typename Value>
void ValueLine(std::string& out, std::string_view indent, std::string_view tag, std::string_view name,
               const Value& value) {
    Element(out, indent, tag).Attr("name", name).Attr("value", value).Empty();
}
// indent, "</name>" and a line feed.
void EndTag(std::string& out, std::string_view indent, std::string_view name);

}  // namespace ostrake::text
