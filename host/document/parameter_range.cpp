/*
 * Checks numbers against a parameter's hard range and words the refusal. An empty bound leaves
 * that side open, and a numeric default is accepted wherever it lies. The refusal text is built
 * from the same bounds and default that the check reads, so the two agree.
 */
#include "document/parameter_range.h"

#include <optional>

namespace XSI::host {
namespace {

std::optional<double> Bound(const CValue& bound) {
    if (bound.IsEmpty()) return std::nullopt;
    return static_cast<double>(bound);
}

// Both ends are inclusive, and with no bounds every number passes.
bool WithinHardRange(const Parameter& parameter, double number) {
    const std::optional<double> minimum = Bound(parameter.GetMin()), maximum = Bound(parameter.GetMax());
    return (!minimum || number >= *minimum) && (!maximum || number <= *maximum);
}

// The default as a number; none for a parameter whose default is not one.
std::optional<double> NumericDefault(const Parameter& parameter) {
    const CValue value = parameter.GetDefault();
    switch (value.GetType()) {
        case CValue::siInt2:
        case CValue::siInt4:
        case CValue::siUInt4:
        case CValue::siInt8:
        case CValue::siFloat:
        case CValue::siDouble: return static_cast<double>(value);
        default: return std::nullopt;
    }
}

}  // namespace

std::string HardRangeText(const Parameter& parameter) {
    const CValue minimum = parameter.GetMin(), maximum = parameter.GetMax();
    if (!minimum.IsEmpty() && !maximum.IsEmpty()) return minimum.GetAsText().Str() + ".." + maximum.GetAsText().Str();
    if (!minimum.IsEmpty()) return ">= " + minimum.GetAsText().Str();
    if (!maximum.IsEmpty()) return "<= " + maximum.GetAsText().Str();
    return std::string();
}

bool DefaultOutsideHardRange(const Parameter& parameter) {
    const std::optional<double> fallback = NumericDefault(parameter);
    return fallback && !WithinHardRange(parameter, *fallback);
}

std::string OutsideHardRange(const Parameter& parameter, double number, const std::string& text) {
    // A default that is not a number leaves the optional empty, which equals no number, so it
    // excuses nothing. Past this line at least one bound exists, so the range text is not empty.
    if (WithinHardRange(parameter, number) || NumericDefault(parameter) == number) return std::string();
    const bool bothBounds = !parameter.GetMin().IsEmpty() && !parameter.GetMax().IsEmpty();
    std::string refusal = "value " + text + (bothBounds ? " is outside " : " must be ") + HardRangeText(parameter);
    // With range 0..10 and default -1, 12 gives "value 12 is outside 0..10 and is not the default
    // -1".
    if (DefaultOutsideHardRange(parameter)) {
        refusal += (bothBounds ? " and is not the default " : " or the default ") + parameter.GetDefault().GetAsText().Str();
    }
    return refusal;
}

}  // namespace XSI::host
