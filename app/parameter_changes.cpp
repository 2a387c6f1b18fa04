/*
 * Applies the command line's changes in two passes, so that a wrong name or value is reported
 * before any parameter is touched. CheckChanges pairs each parameter with its converted value, and
 * MakeChanges goes through that list in the same order, so the last change of a repeated name is
 * made last.
 */
#include "parameter_changes.h"

#include "plugins/property_pages.h"
#include "setting_values.h"

namespace ostrake::cli {

bool CheckChanges(const XSI::CustomProperty& property, const std::vector<ParameterChange>& changes,
                  std::vector<CheckedChange>& checked, std::string& error) {
    // After a failure the list holds the changes that passed before it, so use it only on success.
    checked.clear();
    for (const ParameterChange& change : changes) {
        const XSI::Parameter parameter = property.GetParameter(XSI::CString(change.name));
        if (!parameter.IsValid()) {
            error = change.option + ": no setting named \"" + change.name + "\" (ostrake settings --parameters lists them)";
            return false;
        }
        XSI::CValue value;
        std::string why;
        if (!ReadSettingValue(parameter, change.value, value, why)) {
            error = change.option + ": " + why;
            return false;
        }
        checked.push_back({parameter, value});
    }
    return true;
}

bool MakeChanges(const std::vector<CheckedChange>& checked, std::string& error) {
    for (const CheckedChange& change : checked) {
        // Changes made before a refusal are not undone.
        if (!XSI::host::ChangeParameter(change.parameter, change.value).Succeeded()) {
            error = "the host refused the value " + change.value.GetAsText().Str() + " of " +
                    change.parameter.GetScriptName().Str();
            return false;
        }
    }
    return true;
}

}  // namespace ostrake::cli
