#pragma once
#include <string>

#include "xsi_parameter.h"
#include "xsi_value.h"

// Settings values as the command line writes and reads them.
namespace ostrake::cli {

enum class ValueKind { Bool, Int, Float, String };

ValueKind KindOf(XSI::CValue::DataType type);
// "bool", "int", "float" or "string".
const char* KindWord(ValueKind kind);
// The parameter's hard range as "MIN..MAX" (or ">= MIN", "<= MAX"), with ", or the default" when
// its default lies outside (the default is taken too); empty without one.
std::string RangeText(const XSI::Parameter& parameter);

// Reads a command-line text as a value of the parameter: of its type (bool: true, false, 1, 0,
// on, off; int: a whole number; float: a number; string: anything) and within its hard range,
// or the parameter's default.
// False when it does not fit, with `error` saying what was expected.
bool ReadSettingValue(const XSI::Parameter& parameter, const std::string& text, XSI::CValue& value,
                      std::string& error);

}  // namespace ostrake::cli
