#pragma once
#include <string>
#include <vector>

#include "command_line.h"
#include "xsi_customproperty.h"

// The command line's parameter changes (-o, --set) on the settings property: all checked
// first, then made one after another as page changes.
namespace ostrake::cli {

struct CheckedChange {
    XSI::Parameter parameter;
    XSI::CValue value;
};

// Checks every change against the property: each names one of its parameters and gives a
// value that fits it. False at the first that does not, with `error` naming the option.
bool CheckChanges(const XSI::CustomProperty& property, const std::vector<ParameterChange>& changes,
                  std::vector<CheckedChange>& checked, std::string& error);
// Makes the changes in order (each sends the parameter-change event). False, with `error`,
// when the host refuses one; the later ones are then not made.
bool MakeChanges(const std::vector<CheckedChange>& checked, std::string& error);

}  // namespace ostrake::cli
