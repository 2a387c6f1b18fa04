#pragma once
#include "../standin.h"
// Reading a host scene file's JSON: values with their JSON path, and the errors that name it.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "document/scene_data.h"

namespace XSI::host::scene_file {

// Object members keep the file's order: parameters, attributes and ports are ordered.
using Json = nlohmann::ordered_json;

// A fault of the file: where (a JSON path, or "line L, column C" for a syntax error) and what
// was expected there. The loader throws it and turns it into one message.
struct SceneFileError {
    std::string location;
    std::string what;
};

// The deepest nesting of arrays and objects that a scene file may hold: about 500 levels of
// objects below the root (each object and its "children" array are two). Deeper files are
// refused, so that reading stays linear in the file's size and within any stack.
constexpr int kMaxNesting = 1000;

// The text as JSON. Syntax errors give their line and column; a key repeated in one object is an
// error at that key, since only one of its values would be kept; nesting deeper than
// kMaxNesting is an error where it passes the limit.
Json ParseSceneJson(const std::string& text);

// How a JSON value reads in a message: scalars as written (long strings cut), containers by kind.
std::string Describe(const Json& value);

// The path of a member or an element below `parent`. Keys that are plain identifiers join with
// "."; other keys are written as ["key"].
std::string MemberPath(const std::string& parent, std::string_view key);
std::string ItemPath(const std::string& parent, size_t index);

// One value of the file and its JSON path.
class JsonAt {
public:
    JsonAt(const Json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const Json& Value() const { return *value_; }
    const std::string& Path() const { return path_; }

    [[noreturn]] void Fail(const std::string& what) const;
    // "expected <what>, got <the value>".
    [[noreturn]] void Expected(const std::string& what) const;

    // Requires an object whose keys are all among `keys`; an unknown key fails at its own path.
    void RequireObject(std::initializer_list<std::string_view> keys) const;
    // Requires an object of any keys (parameters, attributes, ports by name).
    void RequireObject() const;
    // The members of an object, in the file's order, as (key, value) pairs.
    template <typename Visit>
    void ForEachMember(Visit visit) const {
        for (const auto& [key, value] : value_->items()) visit(key, JsonAt(value, MemberPath(path_, key)));
    }
    std::optional<JsonAt> Member(std::string_view key) const;
    // A member that must be there; `expected` says what it holds, for the message when it is not.
    JsonAt Required(std::string_view key, const std::string& expected) const;

    // Requires an array (of `expected` things, for the message) and gives its length.
    size_t RequireArray(const std::string& expected) const;
    JsonAt Item(size_t index) const { return JsonAt(value_->at(index), ItemPath(path_, index)); }

    bool Bool() const;
    double Number() const;
    // An integer literal (or an integral real) within [minimum, maximum].
    int64_t Integer(int64_t minimum, int64_t maximum) const;
    std::string String() const;
    // An array of exactly three numbers.
    Vec3 Vector3() const;

private:
    const Json* value_;
    std::string path_;
};

}  // namespace XSI::host::scene_file
