/*
 * Builds JSON in one string as the calls arrive. Keys and values first pass through BeforeValue,
 * which writes the separator, while a stack of open containers supplies the layout and the path
 * for errors. Begin and End calls must pair up, a Key must come before each member's value in an
 * object, and Finish comes last because it moves the text out.
 */
#include "scene_files/json_text.h"

#include "scene_files/scene_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace XSI::host::scene_file {

void JsonText::NewLine() {
    out_ += '\n';
    out_.append(levels_.size() * 2, ' ');
}

void JsonText::BeforeValue() {
    // The key has already written the comma and line break and been counted, so its value adds
    // nothing here.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (level.count++ > 0) out_ += level.oneLine ? ", " : ",";
    if (!level.oneLine) NewLine();
}

std::string JsonText::Path() const {
    std::string path;
    // An array's count already includes the item being written, as Begin calls BeforeValue first:
    // the third item has count 3 and index 2.
    for (const Level& level : levels_) path = level.object ? MemberPath(path, level.key) : ItemPath(path, level.count - 1);
    return path;
}

void JsonText::Begin(char open, bool object, bool oneLine) {
    BeforeValue();
    if (static_cast<int>(levels_.size()) >= kMaxNesting) throw NestingTooDeep(Path());
    out_ += open;
    const bool inOneLine = !levels_.empty() && levels_.back().oneLine;
    levels_.push_back({object, oneLine || inOneLine, 0, {}});
}

void JsonText::End(char close) {
    const Level level = levels_.back();
    // Popped before the line break, so that the closing bracket lines up with the parent's indent;
    // an empty container stays "{}" or "[]".
    levels_.pop_back();
    if (!level.oneLine && level.count > 0) NewLine();
    out_ += close;
}

void JsonText::BeginObject(bool oneLine) { Begin('{', true, oneLine); }
void JsonText::EndObject() { End('}'); }
void JsonText::BeginArray(bool oneLine) { Begin('[', false, oneLine); }
void JsonText::EndArray() { End(']'); }

void JsonText::Key(std::string_view key) {
    BeforeValue();
    levels_.back().key = key;
    Quoted(key);
    out_ += ": ";
    afterKey_ = true;
}

void JsonText::String(std::string_view text) {
    BeforeValue();
    Quoted(text);
}

void JsonText::Quoted(std::string_view text) {
    out_ += '"';
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                // The unsigned byte matters where char is signed: UTF-8 bytes from 0x80 up would
                // be negative there and be escaped instead of copied.
                if (byte < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out_ += escaped;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

void JsonText::Integer(int64_t number) {
    BeforeValue();
    char text[24];
    out_.append(text, std::to_chars(text, text + sizeof text, number).ptr);
}

namespace {

// JSON has no text for a number that is not finite, nor needs a sign on zero.
template <typename Real>
void AppendReal(std::string& out, Real number) {
    if (!std::isfinite(number) || number == 0) number = 0;
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, number).ptr;
    const std::string_view written(text, static_cast<size_t>(end - text));
    out += written;
    // 3.0 comes out as "3" and gets ".0", while 100000.0 comes out as "1e+05", whose "e" already
    // marks it as a real number.
    if (written.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

void JsonText::Real(double number) {
    BeforeValue();
    AppendReal(out_, number);
}

void JsonText::Single(float number) {
    BeforeValue();
    AppendReal(out_, number);
}

void JsonText::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonText::Null() {
    BeforeValue();
    out_ += "null";
}

std::string JsonText::Finish() {
    out_ += '\n';
    return std::move(out_);
}

}  // namespace XSI::host::scene_file
