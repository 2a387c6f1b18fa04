#pragma once
#include "../standin.h"
#include <string>

#include "xsi_parameter.h"

// A parameter's hard range, as the host enforces it when a value is set. A definition may give a
// parameter a default outside its own hard range; that default is a value the parameter takes
// all the same, so it fits wherever a value is checked.
namespace XSI::host {

// "MIN..MAX", ">= MIN" or "<= MAX"; empty for a parameter without one.
std::string HardRangeText(const Parameter& parameter);

// Whether the parameter's default is a number outside its hard range.
bool DefaultOutsideHardRange(const Parameter& parameter);

// Why a number does not fit the hard range: "value <text> is outside MIN..MAX" (or "must be
// >= MIN", "must be <= MAX"), with "and is not the default D" (or "or the default D") for a
// parameter whose default lies outside; empty when it fits, or is that default. `text` is the
// value as the user wrote it.
std::string OutsideHardRange(const Parameter& parameter, double number, const std::string& text);

}  // namespace XSI::host
