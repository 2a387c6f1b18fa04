/*
 * Converts a variant value between numbers, booleans, text and references. GetAsText, AsDouble and
 * AsInteger do the work, and the operators and ChangeType build on them. The operators fall back
 * to zero, false or an empty reference when nothing fits, while ChangeType answers unreadable text
 * with an empty value.
 */
#include "xsi_value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace XSI {
namespace {

// The host's one conversion of a number to text: shortest round-trip form, "." as decimal
// separator, integers and integral reals without a fraction (12.0 gives "12").
template <typename Number>
CString NumberAsText(Number value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string ends at the returned pointer. The error
    // code is not needed: the longest shortest-form double takes 24 characters, and a 64-bit
    // integer at most 20.
    return CString(std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr));
}

// Reads a whole text as a number; false when it is not one.
bool ParseNumber(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (first < last && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, out);
    // The whole text must be used up: "12 px" stops after 12 and gives false. As out may already
    // hold 12 by then, callers must test the result before using it.
    return error == std::errc() && end == last && first != last;
}

// true, false, 1, 0, on or off, in any case.
bool ParseBool(const std::string& text, bool& out) {
    std::string word = text;
    // tolower is undefined for negative char values, hence the cast to unsigned char. Blanks are
    // not trimmed, so " on" is not recognised.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "true" || word == "1" || word == "on") {
        out = true;
        return true;
    }
    if (word == "false" || word == "0" || word == "off") {
        out = false;
        return true;
    }
    return false;
}

int64_t ClampToInteger(double value) {
    // NaN compares false with both limits and needs its own test. The limits come before the cast
    // because converting an out-of-range double is undefined; 9.2e18 lies just under the 64-bit
    // maximum, so the values between the two also give the maximum.
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);  // truncation toward zero, as the host converts
}

int32_t NarrowToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

CValue::DataType CValue::GetType() const {
    // The numbers are positions in the variant's list of types, also used by AsInteger. Reordering
    // that list means changing both switches.
    switch (value_.index()) {
        case 1: return siBool;
        case 2: return siInt4;
        case 3: return siInt8;
        case 4: return siUInt4;
        case 5: return siFloat;
        case 6: return siDouble;
        case 7: return siString;
        case 8: return siRef;
        default: return siEmpty;
    }
}

CString CValue::GetAsText() const {
    return std::visit(
        [](const auto& v) -> CString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return CString();
            else if constexpr (std::is_same_v<T, bool>) return CString(v ? "true" : "false");
            else if constexpr (std::is_same_v<T, CString>) return v;
            else if constexpr (std::is_same_v<T, CRef>) return v.GetAsText();
            else if constexpr (std::is_same_v<T, uint32_t>) return NumberAsText(static_cast<int64_t>(v));
            else return NumberAsText(v);
        },
        value_);
}

double CValue::AsDouble() const {
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, CRef>) return 0.0;
            else if constexpr (std::is_same_v<T, CString>) {
                double number = 0.0;
                bool flag = false;
                // A number is tried before the words: "2.5" gives 2.5, "on" gives 1 and "abc"
                // gives 0.
                if (ParseNumber(v.Str(), number)) return number;
                if (ParseBool(v.Str(), flag)) return flag ? 1.0 : 0.0;
                return 0.0;
            } else return static_cast<double>(v);
        },
        value_);
}

int64_t CValue::AsInteger() const {
    // Integers are returned directly because a double cannot hold every 64-bit value:
    // 9007199254740993 would come back as 9007199254740992.
    switch (value_.index()) {
        case 1: return std::get<bool>(value_) ? 1 : 0;
        case 2: return std::get<int32_t>(value_);
        case 3: return std::get<int64_t>(value_);
        case 4: return std::get<uint32_t>(value_);
        // Reals and text go through AsDouble and lose their fraction, so 2.9 gives 2 and -2.9
        // gives -2.
        default: return ClampToInteger(AsDouble());
    }
}

CValue::operator bool() const {
    if (const auto* text = std::get_if<CString>(&value_)) {
        bool flag = false;
        // Text that is no boolean word falls through to the numeric test, so "2" is true and "abc"
        // is false.
        if (ParseBool(text->Str(), flag)) return flag;
    }
    return AsDouble() != 0.0;
}

// Values outside the range stop at its ends: 3000000000 gives 2147483647.
CValue::operator int() const { return NarrowToInt32(AsInteger()); }
CValue::operator long() const { return static_cast<long>(AsInteger()); }
CValue::operator unsigned int() const {
    int64_t value = AsInteger();
    // Negative values become 0 instead of wrapping, so -1 does not turn into 4294967295.
    if (value < 0) return 0;
    if (value > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    return static_cast<unsigned int>(value);
}

CValue::operator CRef() const {
    if (const auto* ref = std::get_if<CRef>(&value_)) return *ref;
    return CRef();
}

CValue CValue::ChangeType(DataType type) const {
    const auto* text = std::get_if<CString>(&value_);
    switch (type) {
        case siEmpty: return CValue();
        case siBool: {
            if (text) {
                bool flag = false;
                // This is stricter than the bool operator: the text "2" gives an empty value here,
                // though the operator calls it true.
                if (!ParseBool(text->Str(), flag)) return CValue();
                return CValue(flag);
            }
            return CValue(static_cast<bool>(*this));
        }
        case siInt2:
        case siInt4:
        case siInt8:
        case siUInt4: {
            if (text) {
                double number = 0.0;
                // Text must be a whole number: "12.0" gives 12, but "12.5" and "on" give an empty
                // value. A stored real of 12.5 skips this test and is cut to 12.
                if (!ParseNumber(text->Str(), number) || number != std::trunc(number)) return CValue();
            }
            if (type == siInt8) return CValue(static_cast<long long>(AsInteger()));
            if (type == siUInt4) return CValue(static_cast<unsigned int>(*this));
            // siInt2 ends here too, so it is limited to the 32-bit range and not to 16 bits.
            return CValue(static_cast<int>(*this));
        }
        case siFloat:
        case siDouble: {
            if (text) {
                double number = 0.0;
                if (!ParseNumber(text->Str(), number)) return CValue();
            }
            return type == siFloat ? CValue(static_cast<float>(AsDouble())) : CValue(AsDouble());
        }
        case siString: return CValue(GetAsText());
        // A value that holds no reference gives a value with an empty reference in it, not an
        // empty value.
        case siRef: return CValue(static_cast<CRef>(*this));
    }
    return CValue();
}

}  // namespace XSI
