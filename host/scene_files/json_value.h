#pragma once
#include "../standin.h"
// The values of a host scene file as the readers see them: a small tree of objects, arrays and
// scalars, in the file's order. An array that starts with a number, a boolean or another array
// (the positions, polygons, normals and UVs of meshes, hair strands, point attributes, vectors)
// is kept as its text, a *block*: the mesh readers parse it straight into the host's arrays, and
// any other reader has it expanded into values when it first looks inside.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace XSI::host::scene_file {

struct JsonMember;

class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Real, String, Array, Object, Block };

    JsonValue() = default;
    static JsonValue Boolean(bool value);
    // A negative integer literal (Integer) or one without a sign (Unsigned), as the file has it.
    static JsonValue SignedInteger(int64_t value);
    static JsonValue UnsignedInteger(uint64_t value);
    static JsonValue Real(double value);
    static JsonValue Text(std::string text);
    static JsonValue EmptyArray();
    static JsonValue EmptyObject();
    // An array kept as its text (from "[" to "]"), `depth` containers deep in the file.
    static JsonValue Block(std::string_view text, int depth);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Real; }
    // An integer literal, with or without a sign.
    bool IsInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool IsUnsigned() const { return kind_ == Kind::Unsigned; }
    bool IsReal() const { return kind_ == Kind::Real; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array || kind_ == Kind::Block; }
    bool IsObject() const { return kind_ == Kind::Object; }
    // A block not yet expanded: its items are not there, only its text.
    bool IsUnexpandedBlock() const { return kind_ == Kind::Block && !expanded_; }

    bool GetBool() const { return number_.boolean; }
    // Any number as a double; integers as the nearest double.
    double GetDouble() const;
    // An integer literal as int64 (an unsigned one above the int64 range wraps, as a cast does).
    int64_t GetInt64() const;
    uint64_t GetUint64() const;
    const std::string& GetString() const { return text_; }

    // Arrays (an expanded block too) and objects.
    size_t Size() const;
    bool Empty() const { return Size() == 0; }
    const std::vector<JsonValue>& Items() const { return items_; }
    const std::vector<JsonMember>& Members() const { return members_; }
    const JsonValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::string_view BlockText() const { return blockText_; }
    int BlockDepth() const { return blockDepth_; }
    // Gives a block its items; the value stays a block (and an array).
    void SetExpansion(std::vector<JsonValue> items) const;

    // Building.
    std::vector<JsonValue>& MutableItems() { return items_; }
    std::vector<JsonMember>& MutableMembers() { return members_; }

private:
    Kind kind_ = Kind::Null;
    union Number {
        bool boolean;
        int64_t integer;
        uint64_t unsignedInteger;
        double real;
    } number_{};
    std::string text_;
    mutable std::vector<JsonValue> items_;
    std::vector<JsonMember> members_;
    std::string_view blockText_;
    int blockDepth_ = 0;
    mutable bool expanded_ = false;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

}  // namespace XSI::host::scene_file
