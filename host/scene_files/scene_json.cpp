#include "scene_files/scene_json.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>
#include <vector>

namespace XSI::host::scene_file {
namespace {

bool IsIdentifier(std::string_view key) {
    if (key.empty() || std::isdigit(static_cast<unsigned char>(key.front()))) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return c == '_' || std::isalnum(static_cast<unsigned char>(c));
    });
}

// Follows the parser's events to know the path of every key, so that a repeated key is caught
// where it stands (the parsed document would keep only one of its values).
class DuplicateKeyCheck {
public:
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        const bool starts = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (starts && depth >= kMaxNesting) {
            throw SceneFileError{NextPath(), "nesting deeper than " + std::to_string(kMaxNesting) + " levels"};
        }
        switch (event) {
            case Json::parse_event_t::object_start: frames_.push_back({true, NextPath(), {}, {}, 0}); break;
            case Json::parse_event_t::array_start: frames_.push_back({false, NextPath(), {}, {}, 0}); break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end: frames_.pop_back(); break;
            case Json::parse_event_t::key: {
                Frame& frame = frames_.back();
                frame.key = parsed.get<std::string>();
                if (!frame.keys.insert(frame.key).second) {
                    throw SceneFileError{MemberPath(frame.path, frame.key), "key repeated in one object"};
                }
                break;
            }
            case Json::parse_event_t::value: NextPath(); break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::string path;
        std::set<std::string> keys;
        std::string key;
        size_t index;
    };

    // The path of the value that starts now.
    std::string NextPath() {
        if (frames_.empty()) return std::string();
        Frame& frame = frames_.back();
        return frame.object ? MemberPath(frame.path, frame.key) : ItemPath(frame.path, frame.index++);
    }

    std::vector<Frame> frames_;
};

}  // namespace

Json ParseSceneJson(const std::string& text) {
    try {
        return Json::parse(text, DuplicateKeyCheck());
    } catch (const Json::parse_error& error) {
        // The library's message reads "[json.exception...] parse error at line L, column C: what".
        static const std::regex form(R"(at line (\d+), column (\d+): (.*))");
        std::cmatch match;
        std::string message = error.what();
        if (std::regex_search(message.c_str(), match, form)) {
            throw SceneFileError{"line " + match[1].str() + ", column " + match[2].str(), match[3].str()};
        }
        throw SceneFileError{"byte " + std::to_string(error.byte), message};
    }
}

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::array:
            return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
        case Json::value_t::object:
            if (value.size() == 1 && value.contains("keys")) return "an animation";
            if (value.size() == 1 && value.contains("color")) return "a colour";
            return "an object";
        case Json::value_t::string: {
            const std::string& text = value.get_ref<const std::string&>();
            if (text.size() <= 40) return value.dump();
            return Json(text.substr(0, 37) + "...").dump();
        }
        default: return value.dump();
    }
}

std::string MemberPath(const std::string& parent, std::string_view key) {
    if (IsIdentifier(key)) return parent.empty() ? std::string(key) : parent + "." + std::string(key);
    return parent + "[" + Json(std::string(key)).dump() + "]";
}

std::string ItemPath(const std::string& parent, size_t index) { return parent + "[" + std::to_string(index) + "]"; }

void JsonAt::Fail(const std::string& what) const { throw SceneFileError{path_.empty() ? "(top level)" : path_, what}; }

void JsonAt::Expected(const std::string& what) const { Fail("expected " + what + ", got " + Describe(*value_)); }

void JsonAt::RequireObject(std::initializer_list<std::string_view> keys) const {
    if (!value_->is_object()) Expected("an object");
    for (const auto& [key, value] : value_->items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string known;
            for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
            JsonAt(value, MemberPath(path_, key)).Fail("unknown key; expected one of " + known);
        }
    }
}

void JsonAt::RequireObject() const {
    if (!value_->is_object()) Expected("an object");
}

std::optional<JsonAt> JsonAt::Member(std::string_view key) const {
    auto found = value_->find(key);
    if (found == value_->end()) return std::nullopt;
    return JsonAt(*found, MemberPath(path_, key));
}

JsonAt JsonAt::Required(std::string_view key, const std::string& expected) const {
    std::optional<JsonAt> member = Member(key);
    if (!member) throw SceneFileError{MemberPath(path_, key), "expected " + expected + ", the key is missing"};
    return *member;
}

size_t JsonAt::RequireArray(const std::string& expected) const {
    if (!value_->is_array()) Expected("an array of " + expected);
    return value_->size();
}

bool JsonAt::Bool() const {
    if (!value_->is_boolean()) Expected("true or false");
    return value_->get<bool>();
}

double JsonAt::Number() const {
    if (!value_->is_number()) Expected("a number");
    return value_->get<double>();
}

int64_t JsonAt::Integer(int64_t minimum, int64_t maximum) const {
    auto outOfRange = [&] {
        Expected("an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum));
    };
    if (value_->is_number_unsigned()) {
        if (value_->get<uint64_t>() > static_cast<uint64_t>(maximum)) outOfRange();
        return static_cast<int64_t>(value_->get<uint64_t>());
    }
    if (value_->is_number_integer()) {
        int64_t value = value_->get<int64_t>();
        if (value < minimum || value > maximum) outOfRange();
        return value;
    }
    if (value_->is_number_float()) {
        double value = value_->get<double>();
        if (value != std::trunc(value)) Expected("an integer");
        if (value < static_cast<double>(minimum) || value > static_cast<double>(maximum)) outOfRange();
        return static_cast<int64_t>(value);
    }
    Expected("an integer");
}

std::string JsonAt::String() const {
    if (!value_->is_string()) Expected("a string");
    return value_->get<std::string>();
}

Vec3 JsonAt::Vector3() const {
    if (!value_->is_array() || value_->size() != 3) Expected("an array of 3 numbers");
    return {Item(0).Number(), Item(1).Number(), Item(2).Number()};
}

}  // namespace XSI::host::scene_file
