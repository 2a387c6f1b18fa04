/*
 * Builds and reads tagged values: each factory sets the kind and the fields that go with it, and
 * the number getters use the kind to pick the union member to convert from. They do not reject a
 * wrong kind, so callers must test it first.
 */
#include "scene_files/json_value.h"

namespace XSI::host::scene_file {

JsonValue JsonValue::Boolean(bool value) {
    JsonValue v;
    v.kind_ = Kind::Bool;
    v.number_.boolean = value;
    return v;
}

JsonValue JsonValue::SignedInteger(int64_t value) {
    JsonValue v;
    v.kind_ = Kind::Integer;
    v.number_.integer = value;
    return v;
}

JsonValue JsonValue::UnsignedInteger(uint64_t value) {
    JsonValue v;
    v.kind_ = Kind::Unsigned;
    v.number_.unsignedInteger = value;
    return v;
}

JsonValue JsonValue::Real(double value) {
    JsonValue v;
    v.kind_ = Kind::Real;
    v.number_.real = value;
    return v;
}

JsonValue JsonValue::Text(std::string text) {
    JsonValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

JsonValue JsonValue::EmptyArray() {
    JsonValue v;
    v.kind_ = Kind::Array;
    return v;
}

JsonValue JsonValue::EmptyObject() {
    JsonValue v;
    v.kind_ = Kind::Object;
    return v;
}

JsonValue JsonValue::Block(std::string_view text, int depth) {
    JsonValue v;
    v.kind_ = Kind::Block;
    // Only a view is kept, so the text must outlive this value and its copies.
    v.blockText_ = text;
    v.blockDepth_ = depth;
    return v;
}

double JsonValue::GetDouble() const {
    switch (kind_) {
        case Kind::Integer: return static_cast<double>(number_.integer);
        case Kind::Unsigned: return static_cast<double>(number_.unsignedInteger);
        default: return number_.real;
    }
}

int64_t JsonValue::GetInt64() const {
    if (kind_ == Kind::Unsigned) return static_cast<int64_t>(number_.unsignedInteger);
    // Drops the fraction, 2.9 giving 2; the truncated number must fit the int64 range.
    if (kind_ == Kind::Real) return static_cast<int64_t>(number_.real);
    return number_.integer;
}

uint64_t JsonValue::GetUint64() const {
    if (kind_ == Kind::Integer) return static_cast<uint64_t>(number_.integer);
    if (kind_ == Kind::Real) return static_cast<uint64_t>(number_.real);
    return number_.unsignedInteger;
}

// A block counts its expanded items, so one not yet expanded reports 0.
size_t JsonValue::Size() const { return kind_ == Kind::Object ? members_.size() : items_.size(); }

const JsonValue* JsonValue::Find(std::string_view key) const {
    // Searches in file order, so with duplicate keys the first member wins.
    for (const JsonMember& member : members_) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

// Works on a const value because the items and the flag are mutable; the flag tells a block
// expanded to no items from an unexpanded one.
void JsonValue::SetExpansion(std::vector<JsonValue> items) const {
    items_ = std::move(items);
    expanded_ = true;
}

}  // namespace XSI::host::scene_file
