#pragma once
#include "../standin.h"
#include <string>

#include "xsi_parameter.h"

// A parameter's hard range, as the host enforces it when a value is set.
namespace XSI::host {

// "MIN..MAX", ">= MIN" or "<= MAX"; empty for a parameter without one.
std::string HardRangeText(const Parameter& parameter);

// Why a number does not fit the hard range: "value <text> is outside MIN..MAX" (or "must be
// >= MIN", "must be <= MAX"); empty when it fits. `text` is the value as the user wrote it.
std::string OutsideHardRange(const Parameter& parameter, double number, const std::string& text);

}  // namespace XSI::host
