#pragma once
#include "../standin.h"
// Reading a host scene file's JSON: values with their JSON path, and the errors that name it.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/scene_data.h"
#include "scene_files/json_value.h"

namespace XSI::host::scene_file {

// A fault of the file: where (a JSON path, or "line L, column C" for a syntax error) and what
// was expected there. The loader throws it and turns it into one message.
struct SceneFileError {
    std::string location;
    std::string what;
};

// The deepest nesting of arrays and objects that a scene file may hold: about 500 levels of
// objects below the root (each object and its "children" array are two). Deeper files are
// refused, so that reading stays linear in the file's size and within any stack; the scene
// writer counts its levels the same way and refuses a scene that would nest deeper.
constexpr int kMaxNesting = 1000;

// How a JSON value reads in a message: scalars as written (long strings cut), containers by kind.
// `path` names a block whose items must be counted.
std::string Describe(const JsonValue& value, const std::string& path = std::string());

// The path of a member or an element below `parent`. Keys that are plain identifiers join with
// "."; other keys are written as ["key"].
std::string MemberPath(const std::string& parent, std::string_view key);
std::string ItemPath(const std::string& parent, size_t index);

// One value of the file and its JSON path.
class JsonAt {
public:
    JsonAt(const JsonValue& value, std::string path) : value_(&value), path_(std::move(path)) {}

    // The value, a block expanded into its items.
    const JsonValue& Value() const;
    // The value as it stands: a block stays its text (the mesh readers parse it themselves).
    const JsonValue& Raw() const { return *value_; }
    const std::string& Path() const { return path_; }
    // One item of a block, read on its own (the others stay text).
    JsonAt BlockItemAt(size_t index) const;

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
        for (const JsonMember& member : value_->Members()) visit(member.key, JsonAt(member.value, MemberPath(path_, member.key)));
    }
    std::optional<JsonAt> Member(std::string_view key) const;
    // A member that must be there; `expected` says what it holds, for the message when it is not.
    JsonAt Required(std::string_view key, const std::string& expected) const;

    // Requires an array (of `expected` things, for the message) and gives its length.
    size_t RequireArray(const std::string& expected) const;
    JsonAt Item(size_t index) const { return JsonAt(Value().Items().at(index), ItemPath(path_, index)); }

    bool Bool() const;
    double Number() const;
    // An integer literal (or an integral real) within [minimum, maximum].
    int64_t Integer(int64_t minimum, int64_t maximum) const;
    std::string String() const;
    // An array of exactly three numbers.
    Vec3 Vector3() const;

private:
    const JsonValue* value_;
    std::string path_;
    std::shared_ptr<const JsonValue> owned_;  // an item read on its own from a block
};

}  // namespace XSI::host::scene_file
