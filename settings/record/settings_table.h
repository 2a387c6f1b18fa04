#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "settings/record/export_settings.h"
#include "xsi_value.h"

namespace ostrake {

enum class SettingType { Bool, Int, Float, String };

// The page-visibility rule that the dispatch runs after storing a parameter's value.
enum class VisibilityRule { NoRule, ImageFormatRule, IntegratorRule, SamplerRule, FilterRule, AcceleratorRule };

// Where a parameter's value is kept in ExportSettings; monostate for a parameter without a field.
using SettingField = std::variant<std::monostate, bool ExportSettings::*, int32_t ExportSettings::*,
                                  float ExportSettings::*, XSI::CString ExportSettings::*>;

struct SettingRow {
    const char* scriptName;
    SettingType type;
    double defaultValue;  // booleans as 0 or 1; strings take theirs when the property is defined
    std::optional<double> minimum, maximum, suggestedMinimum, suggestedMaximum;
    VisibilityRule rule;
    const char* page;  // "Tab / Group", empty for a parameter without a control
    SettingField field;
};

// The settings parameters, in definition order.
std::span<const SettingRow> SettingsTable();
// The row of that script name (exact, case-sensitive), or nullptr.
const SettingRow* FindSetting(std::string_view scriptName);

XSI::CValue::DataType HostType(SettingType type);

}  // namespace ostrake
