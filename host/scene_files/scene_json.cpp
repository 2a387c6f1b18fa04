/*
 * Gives typed, checked access to a parsed scene file and turns a mismatch into a SceneFileError
 * that names the JSON path. A reader starts from one JsonAt and walks down with Member, Required
 * or Item, which extend the path as they go; getters such as Number then check the kind before
 * they read. Expected and Fail throw and do not return, so code after a check relies on it. An
 * array may still be an unexpanded block of text: Value expands it on demand, while BlockItemAt
 * reads a single item.
 */
#include "scene_files/scene_json.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "scene_files/json_faults.h"
#include "scene_files/json_parsing.h"

namespace XSI::host::scene_file {
namespace {

bool IsIdentifier(std::string_view key) {
    // The casts to unsigned char matter: isdigit and isalnum are undefined for negative values,
    // which the bytes of non-ASCII text can be where char is signed.
    if (key.empty() || std::isdigit(static_cast<unsigned char>(key.front()))) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return c == '_' || std::isalnum(static_cast<unsigned char>(c));
    });
}

std::string ArrayDescription(size_t size) { return size == 0 ? "an empty array" : "an array of " + std::to_string(size); }

}  // namespace

std::string Describe(const JsonValue& value, const std::string& path) {
    if (value.IsUnexpandedBlock()) return ArrayDescription(BlockSize(value, path));
    if (value.IsArray()) return ArrayDescription(value.Size());
    if (value.IsObject()) {
        if (value.Size() == 1 && value.Contains("keys")) return "an animation";
        if (value.Size() == 1 && value.Contains("color")) return "a colour";
        return "an object";
    }
    // The cut keeps 37 bytes and adds three dots, so a long string shows as 40 bytes inside its
    // quotes.
    if (value.IsString() && value.GetString().size() > 40) return QuotedText(value.GetString().substr(0, 37) + "...");
    return ScalarText(value);
}

std::string MemberPath(const std::string& parent, std::string_view key) {
    // An empty parent is the top level, so "root" stays "root" and not ".root"; below it
    // "children" gives "root.children".
    if (IsIdentifier(key)) return parent.empty() ? std::string(key) : parent + "." + std::string(key);
    return parent + "[" + QuotedText(std::string(key)) + "]";
}

std::string ItemPath(const std::string& parent, size_t index) { return parent + "[" + std::to_string(index) + "]"; }

const JsonValue& JsonAt::Value() const {
    // The expansion happens in the value that value_ points to, so other JsonAt objects on the
    // same value see the items too.
    if (value_->IsUnexpandedBlock()) ExpandBlock(*value_, path_);
    return *value_;
}

JsonAt JsonAt::BlockItemAt(size_t index) const {
    auto item = std::make_shared<const JsonValue>(BlockItem(*value_, index, path_));
    // This constructor keeps only a pointer to the item, so owned_ must hold the item as well;
    // copies of the result share it. What Member or Item gives from the result points into the
    // item without owning it, and may be used only while the result or a copy of it lives.
    JsonAt at(*item, ItemPath(path_, index));
    at.owned_ = std::move(item);
    return at;
}

void JsonAt::Fail(const std::string& what) const { throw SceneFileError{path_.empty() ? "(top level)" : path_, what}; }

void JsonAt::Expected(const std::string& what) const { Fail("expected " + what + ", got " + Describe(*value_, path_)); }

void JsonAt::RequireObject(std::initializer_list<std::string_view> keys) const {
    if (!value_->IsObject()) Expected("an object");
    for (const JsonMember& member : value_->Members()) {
        if (std::find(keys.begin(), keys.end(), member.key) == keys.end()) {
            std::string known;
            for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
            JsonAt(member.value, MemberPath(path_, member.key)).Fail("unknown key; expected one of " + known);
        }
    }
}

void JsonAt::RequireObject() const {
    if (!value_->IsObject()) Expected("an object");
}

std::optional<JsonAt> JsonAt::Member(std::string_view key) const {
    const JsonValue* found = value_->Find(key);
    if (!found) return std::nullopt;
    return JsonAt(*found, MemberPath(path_, key));
}

JsonAt JsonAt::Required(std::string_view key, const std::string& expected) const {
    std::optional<JsonAt> member = Member(key);
    // There is no value to describe here, so the error is thrown directly, at the path the member
    // would have had.
    if (!member) throw SceneFileError{MemberPath(path_, key), "expected " + expected + ", the key is missing"};
    return *member;
}

size_t JsonAt::RequireArray(const std::string& expected) const {
    if (!value_->IsArray()) Expected("an array of " + expected);
    return Value().Size();
}

bool JsonAt::Bool() const {
    if (!value_->IsBool()) Expected("true or false");
    return value_->GetBool();
}

double JsonAt::Number() const {
    if (!value_->IsNumber()) Expected("a number");
    return value_->GetDouble();
}

// The number may be held as unsigned, signed or real. A real 5.0 is taken as 5, while 5.5 fails as
// not an integer. Other kinds reach the last line, which throws, so the function needs no return
// there.
int64_t JsonAt::Integer(int64_t minimum, int64_t maximum) const {
    auto outOfRange = [&] {
        Expected("an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum));
    };
    if (value_->IsUnsigned()) {
        if (value_->GetUint64() > static_cast<uint64_t>(maximum)) outOfRange();
        return static_cast<int64_t>(value_->GetUint64());
    }
    if (value_->IsInteger()) {
        int64_t value = value_->GetInt64();
        if (value < minimum || value > maximum) outOfRange();
        return value;
    }
    if (value_->IsReal()) {
        double value = value_->GetDouble();
        if (value != std::trunc(value)) Expected("an integer");
        if (value < static_cast<double>(minimum) || value > static_cast<double>(maximum)) outOfRange();
        return static_cast<int64_t>(value);
    }
    Expected("an integer");
}

std::string JsonAt::String() const {
    if (!value_->IsString()) Expected("a string");
    return value_->GetString();
}

Vec3 JsonAt::Vector3() const {
    // The size is asked only of an array, as the kind is tested first. A wrong component fails in
    // Number at its own path, such as "translation[1]".
    if (!value_->IsArray() || Value().Size() != 3) Expected("an array of 3 numbers");
    return {Item(0).Number(), Item(1).Number(), Item(2).Number()};
}

}  // namespace XSI::host::scene_file
