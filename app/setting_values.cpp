/*
 * Converts between command-line text and the typed values of parameters. Types are first sorted
 * into four kinds, which decide how a text is read and which word describes it. Numbers of both
 * kinds are parsed as a double, then held against the parameter's hard range and what its type can
 * store, and only then turned into a value.
 */
#include "setting_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "document/parameter_range.h"

namespace ostrake::cli {
namespace {

// Takes the whole text or nothing: "12abc" stops before its end and is refused, as are "",
// "1e999", "inf" and "nan".
std::optional<double> ReadNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts a leading minus but no plus, so "+5" is read from the 5.
    if (first < last && *first == '+') ++first;
    double number = 0.0;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || first == last || !std::isfinite(number)) return std::nullopt;
    return number;
}

// The values that the parameter's own type can hold, for the integer types.
struct Limits {
    double lowest, highest;
    const char* text;
};

// Empty for the other types, for which the caller then makes no check of this kind. The bounds are
// exact as doubles, so comparing with them loses nothing.
std::optional<Limits> IntegerLimits(XSI::CValue::DataType type) {
    switch (type) {
        case XSI::CValue::siInt2: return Limits{-32768.0, 32767.0, "-32768..32767"};
        case XSI::CValue::siInt4: return Limits{-2147483648.0, 2147483647.0, "-2147483648..2147483647"};
        case XSI::CValue::siUInt4: return Limits{0.0, 4294967295.0, "0..4294967295"};
        default: return std::nullopt;
    }
}

// The number must be whole and already within the type's limits, since casting a double that does
// not fit is undefined. An unsigned 4-byte value takes the wider type, because 4294967295 is too
// large for an int.
XSI::CValue IntegerValue(XSI::CValue::DataType type, double number) {
    if (type == XSI::CValue::siInt4 || type == XSI::CValue::siInt2) return XSI::CValue(static_cast<int>(number));
    return XSI::CValue(static_cast<long long>(number));
}

// The text goes along so that the message can quote what was typed; an empty message means that
// the number is accepted.
bool WithinRange(const XSI::Parameter& parameter, const std::string& text, double number, std::string& error) {
    error = XSI::host::OutsideHardRange(parameter, number, text);
    return error.empty();
}

}  // namespace

ValueKind KindOf(XSI::CValue::DataType type) {
    switch (type) {
        case XSI::CValue::siBool: return ValueKind::Bool;
        case XSI::CValue::siInt2:
        case XSI::CValue::siInt4:
        case XSI::CValue::siUInt4:
        case XSI::CValue::siInt8: return ValueKind::Int;
        case XSI::CValue::siFloat:
        case XSI::CValue::siDouble: return ValueKind::Float;
        default: return ValueKind::String;
    }
}

const char* KindWord(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
    }
    // Reached only by a value that is none of the enumerators.
    return "string";
}

std::string RangeText(const XSI::Parameter& parameter) {
    const std::string range = XSI::host::HardRangeText(parameter);
    return XSI::host::DefaultOutsideHardRange(parameter) ? range + ", or the default" : range;
}

bool ReadSettingValue(const XSI::Parameter& parameter, const std::string& text, XSI::CValue& value,
                      std::string& error) {
    const XSI::CValue::DataType type = parameter.GetValueType();
    switch (KindOf(type)) {
        case ValueKind::Bool: {
            // The host's own conversion decides which words count; an empty result is its refusal.
            // Here `value` is overwritten even on failure, while the number kinds leave it alone
            // until every check has passed.
            value = XSI::CValue(XSI::CString(text)).ChangeType(XSI::CValue::siBool);
            if (value.IsEmpty()) {
                error = "expected true, false, 1, 0, on or off";
                return false;
            }
            return true;
        }
        case ValueKind::Int: {
            const std::optional<double> number = ReadNumber(text);
            // Judges the number and not its spelling: "1e3" and "4.0" are whole, "2.5" is not.
            if (!number || *number != std::trunc(*number)) {
                error = "expected a whole number";
                return false;
            }
            if (!WithinRange(parameter, text, *number, error)) return false;
            // Comes second, so a hard range gives its own message first. It stops what the range
            // lets through but the type cannot hold, such as 40000 for a siInt2, whose highest is
            // 32767.
            if (const std::optional<Limits> limits = IntegerLimits(type);
                limits && (*number < limits->lowest || *number > limits->highest)) {
                error = "value " + text + " is outside " + limits->text;
                return false;
            }
            value = IntegerValue(type, *number);
            return true;
        }
        case ValueKind::Float: {
            std::optional<double> number = ReadNumber(text);
            if (!number) {
                error = "expected a number";
                return false;
            }
            if (type == XSI::CValue::siFloat) {
                // The parameter keeps a float: compare what it will hold.
                if (std::fabs(*number) > std::numeric_limits<float>::max()) {
                    // Refused before the cast below, which is undefined for a number beyond the
                    // float range, such as 1e39.
                    error = "value " + text + " does not fit a float";
                    return false;
                }
                // Rounds to the nearest float and back: "0.1" becomes about 0.1000000015, and that
                // is what the range check sees and what is stored.
                number = static_cast<double>(static_cast<float>(*number));
            }
            if (!WithinRange(parameter, text, *number, error)) return false;
            value = XSI::CValue(*number);
            return true;
        }
        case ValueKind::String: value = XSI::CValue(XSI::CString(text)); return true;
    }
    return false;
}

}  // namespace ostrake::cli
