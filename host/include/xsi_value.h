#pragma once
#include <cstdint>
#include <variant>
#include <vector>

#include "xsi_ref.h"
#include "xsi_string.h"

namespace XSI {

// Host variant. Converts between numbers, booleans and text as the host does;
// numbers become text through the host's one number-to-text conversion.
class CValue {
public:
    enum DataType {
        siEmpty = 0,
        siInt2 = 2,
        siInt4 = 3,
        siFloat = 4,
        siDouble = 5,
        siString = 8,
        siBool = 11,
        siRef = 13,
        siUInt4 = 19,
        siInt8 = 20,
    };

    CValue() = default;
    CValue(bool value) : value_(value) {}
    CValue(int value) : value_(static_cast<int32_t>(value)) {}
    CValue(long value) : value_(static_cast<int64_t>(value)) {}
    CValue(long long value) : value_(static_cast<int64_t>(value)) {}
    CValue(unsigned int value) : value_(static_cast<uint32_t>(value)) {}
    CValue(unsigned long value) : value_(static_cast<int64_t>(value)) {}
    CValue(float value) : value_(value) {}
    CValue(double value) : value_(value) {}
    CValue(const char* value) : value_(CString(value)) {}
    CValue(const CString& value) : value_(value) {}
    CValue(const CRef& value) : value_(value) {}

    DataType GetType() const;
    bool IsEmpty() const { return value_.index() == 0; }

    // The value as text: numbers in the host's text form, booleans as "true" or "false".
    CString GetAsText() const;
    // The value converted to another type; text that does not read as that type gives an
    // empty value. Text reads as a boolean when it is true, false, 1, 0, on or off, in any case.
    CValue ChangeType(DataType type) const;

    operator bool() const;
    operator int() const;
    operator long() const;
    operator unsigned int() const;
    operator float() const { return static_cast<float>(AsDouble()); }
    operator double() const { return AsDouble(); }
    operator CString() const { return GetAsText(); }
    operator CRef() const;

    friend bool operator==(const CValue& a, const CValue& b) { return a.value_ == b.value_; }

private:
    double AsDouble() const;
    int64_t AsInteger() const;

    std::variant<std::monostate, bool, int32_t, int64_t, uint32_t, float, double, CString, CRef> value_;
};

using CValueArray = std::vector<CValue>;

}  // namespace XSI
