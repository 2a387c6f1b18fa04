/*
 * Builds the settings table by expanding the row list in settings_rows.def with macros that turn
 * each row into a SettingRow. Lookup by script name goes through an index of pointers into that
 * table, and HostType gives the host's value type for a setting.
 */
#include "settings/record/settings_table.h"

#include <string>
#include <unordered_map>

namespace ostrake {
namespace {

constexpr std::nullopt_t NONE = std::nullopt;

// String defaults are set when the property is defined; the table keeps 0 for them.
constexpr double DefaultNumber(bool value) { return value ? 1.0 : 0.0; }
constexpr double DefaultNumber(int value) { return value; }
constexpr double DefaultNumber(double value) { return value; }
// Without this overload a string default would convert to bool and give 1.0.
constexpr double DefaultNumber(const char*) { return 0.0; }

const SettingRow kRows[] = {
#define SETTING(name, type, def, min, max, smin, smax, rule, page)                                 \
    {#name, SettingType::type, DefaultNumber(def), min, max, smin, smax, VisibilityRule::rule, page, \
     &ExportSettings::name},
#define SETTING_WITHOUT_FIELD(name, type, def, min, max, smin, smax, page) \
    {#name, SettingType::type, DefaultNumber(def), min, max, smin, smax, VisibilityRule::NoRule, page, {}},
#include "settings/record/settings_rows.def"
#undef SETTING
#undef SETTING_WITHOUT_FIELD
};

}  // namespace

std::span<const SettingRow> SettingsTable() { return kRows; }

const SettingRow* FindSetting(std::string_view scriptName) {
    // Built once, on the first call. The keys view the names in kRows without copying them, and
    // emplace keeps the first row if a name occurs twice.
    static const std::unordered_map<std::string_view, const SettingRow*> index = [] {
        std::unordered_map<std::string_view, const SettingRow*> map;
        for (const SettingRow& row : kRows) map.emplace(row.scriptName, &row);
        return map;
    }();
    auto found = index.find(scriptName);
    return found == index.end() ? nullptr : found->second;
}

XSI::CValue::DataType HostType(SettingType type) {
    switch (type) {
        case SettingType::Bool: return XSI::CValue::siBool;
        case SettingType::Int: return XSI::CValue::siInt4;
        case SettingType::Float: return XSI::CValue::siFloat;
        case SettingType::String: return XSI::CValue::siString;
    }
    // Reached only by a value that is none of the enumerators.
    return XSI::CValue::siEmpty;
}

}  // namespace ostrake
