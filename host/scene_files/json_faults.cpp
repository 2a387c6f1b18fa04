/*
 * Checks JSON text with nlohmann's event parser, turns what it finds into SceneFileError, and
 * writes the scalars and positions that messages quote. The parser drives a handler that keeps one
 * frame per open object or array; the key or item index in the top frame gives the path of the
 * next value. Faults leave as exceptions thrown from the events, so a normal return means that the
 * text passed.
 */
#include "scene_files/json_faults.h"

#include <regex>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene_files/scene_json.h"

namespace XSI::host::scene_file {
namespace {

using Json = nlohmann::json;

// Follows the parser's events to know the path of every value, so that each fault is named
// where it stands.
class FaultFinder {
public:
    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(Json::number_integer_t) { return Scalar(); }
    bool number_unsigned(Json::number_unsigned_t) { return Scalar(); }
    bool number_float(Json::number_float_t, const std::string&) { return Scalar(); }
    bool string(std::string&) { return Scalar(); }
    bool binary(Json::binary_t&) { return Scalar(); }
    bool start_object(std::size_t) { return Start(true); }
    bool start_array(std::size_t) { return Start(false); }
    bool end_object() { return End(); }
    bool end_array() { return End(); }

    // The key stays in its object's frame because the value comes as a later event, and NextPath
    // then builds the value's path from it.
    bool key(std::string& key) {
        Frame& frame = frames_.back();
        frame.key = key;
        if (!frame.keys.insert(key).second) throw SceneFileError{MemberPath(frame.path, key), "key repeated in one object"};
        return true;
    }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) {
        // Number overflow (out_of_range.406) is a value that no double holds.
        if (error.id == 406) throw SceneFileError{NextPath(), OverflowMessage(token)};
        // The library's message reads "[json.exception...] parse error at line L, column C: what".
        static const std::regex form(R"(at line (\d+), column (\d+): (.*))");
        std::cmatch match;
        // The captures point into this string, so it has to outlive their use below.
        const std::string message = error.what();
        if (std::regex_search(message.c_str(), match, form)) {
            throw SceneFileError{"line " + match[1].str() + ", column " + match[2].str(), match[3].str()};
        }
        throw SceneFileError{"(top level)", message};
    }

private:
    struct Frame {
        bool object;
        std::string path;
        std::set<std::string> keys;
        std::string key;
        size_t index;
    };

    // The path is thrown away, but the call must stay: it advances the index of an enclosing
    // array, without which later items would be named too low.
    bool Scalar() {
        NextPath();
        return true;
    }

    bool Start(bool object) {
        // Taken before the push, while the top frame is still the parent's.
        std::string path = NextPath();
        // frames_ counts the containers already open, so kMaxNesting of them may nest and the next
        // one is refused.
        if (static_cast<int>(frames_.size()) >= kMaxNesting) {
            throw SceneFileError{path, "nesting deeper than " + std::to_string(kMaxNesting) + " levels"};
        }
        frames_.push_back({object, std::move(path), {}, {}, 0});
        return true;
    }

    bool End() {
        frames_.pop_back();
        return true;
    }

    // The path of the value that starts now.
    std::string NextPath() {
        if (frames_.empty()) return std::string();
        Frame& frame = frames_.back();
        return frame.object ? MemberPath(frame.path, frame.key) : ItemPath(frame.path, frame.index++);
    }

    std::vector<Frame> frames_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A start at the end of the text gives 0, which is how IsJsonNumber turns down "1." and "2e".
size_t Digits(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - at;
}

}  // namespace

void ThrowFirstJsonFault(std::string_view text) {
    FaultFinder finder;
    // The result can go unread, since parse_error throws instead of returning false.
    Json::sax_parse(text.begin(), text.end(), &finder);
}

// Walks the parts in turn and accepts only if they use up the token. For "-0.5e+3" `at` goes from
// 1 to 2 after the whole part, 4 after the fraction and 7 after the exponent, which is the size.
// "012" fails because a whole part of several digits may not start with 0.
bool IsJsonNumber(std::string_view token) {
    size_t at = token.substr(0, 1) == "-" ? 1 : 0;
    const size_t whole = Digits(token, at);
    if (whole == 0 || (whole > 1 && token[at] == '0')) return false;
    at += whole;
    if (at < token.size() && token[at] == '.') {
        const size_t fraction = Digits(token, at + 1);
        if (fraction == 0) return false;
        at += 1 + fraction;
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
        const size_t exponent = Digits(token, at);
        if (exponent == 0) return false;
        at += exponent;
    }
    return at == token.size();
}

std::string OverflowMessage(std::string_view token) {
    return "expected a number within the range of a double, got " + std::string(token);
}

std::string LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

JsonValue ScalarDocument(std::string_view text) {
    // Run first so that a fault leaves as SceneFileError; Json::parse then meets text that has
    // already passed.
    ThrowFirstJsonFault(text);
    const Json value = Json::parse(text.begin(), text.end());
    switch (value.type()) {
        case Json::value_t::boolean: return JsonValue::Boolean(value.get<bool>());
        // nlohmann gives this type to integers written with a minus: "-1" comes here, "1" to the
        // unsigned case.
        case Json::value_t::number_integer: return JsonValue::SignedInteger(value.get<int64_t>());
        case Json::value_t::number_unsigned: return JsonValue::UnsignedInteger(value.get<uint64_t>());
        case Json::value_t::number_float: return JsonValue::Real(value.get<double>());
        case Json::value_t::string: return JsonValue::Text(value.get<std::string>());
        default: return JsonValue();
    }
}

std::string ScalarText(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Bool: return value.GetBool() ? "true" : "false";
        case JsonValue::Kind::Integer: return Json(value.GetInt64()).dump();
        case JsonValue::Kind::Unsigned: return Json(value.GetUint64()).dump();
        case JsonValue::Kind::Real: return Json(value.GetDouble()).dump();
        case JsonValue::Kind::String: return QuotedText(value.GetString());
        default: return "null";
    }
}

std::string QuotedText(const std::string& text) {
    // With the default error handler dump throws on invalid UTF-8; `replace` puts U+FFFD there, so
    // a message can quote such text. Other non-ASCII characters stay as they are.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace XSI::host::scene_file
