#include "document/parameter_range.h"

#include <optional>

namespace XSI::host {
namespace {

std::optional<double> Bound(const CValue& bound) {
    if (bound.IsEmpty()) return std::nullopt;
    return static_cast<double>(bound);
}

}  // namespace

std::string HardRangeText(const Parameter& parameter) {
    const CValue minimum = parameter.GetMin(), maximum = parameter.GetMax();
    if (!minimum.IsEmpty() && !maximum.IsEmpty()) return minimum.GetAsText().Str() + ".." + maximum.GetAsText().Str();
    if (!minimum.IsEmpty()) return ">= " + minimum.GetAsText().Str();
    if (!maximum.IsEmpty()) return "<= " + maximum.GetAsText().Str();
    return std::string();
}

std::string OutsideHardRange(const Parameter& parameter, double number, const std::string& text) {
    const std::optional<double> minimum = Bound(parameter.GetMin()), maximum = Bound(parameter.GetMax());
    if ((!minimum || number >= *minimum) && (!maximum || number <= *maximum)) return std::string();
    return "value " + text + (minimum && maximum ? " is outside " : " must be ") + HardRangeText(parameter);
}

}  // namespace XSI::host
