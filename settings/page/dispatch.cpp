/*
 * Carries a parameter's value from the settings page into the shared ExportSettings record, then
 * lets a visibility rule adjust the page. The settings table gives both the field to fill and the
 * rule to run; StoreValue converts the value by the type of that field. The value is stored before
 * the rule is called, so a rule that reads the record finds the new one.
 */
#include "settings/page/dispatch.h"

#include "plugin/state/run_state.h"
#include "settings/record/settings_table.h"
#include "settings/page/visibility_rules.h"

namespace ostrake {
namespace {

using Rule = void (*)(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext&);

Rule RuleFunction(VisibilityRule rule) {
    switch (rule) {
        case VisibilityRule::NoRule: return nullptr;
        case VisibilityRule::ImageFormatRule: return &ImageFormatRule;
        case VisibilityRule::IntegratorRule: return &IntegratorRule;
        case VisibilityRule::SamplerRule: return &SamplerRule;
        case VisibilityRule::FilterRule: return &FilterRule;
        case VisibilityRule::AcceleratorRule: return &AcceleratorRule;
    }
    return nullptr;
}

// Converts a host value to a field's type and stores it.
struct StoreValue {
    ExportSettings& settings;
    const XSI::CValue& value;

    // A row without a field stores nothing, and its false sends the caller to the image-format
    // rule.
    bool operator()(std::monostate) const { return false; }
    bool operator()(bool ExportSettings::*field) const { settings.*field = static_cast<bool>(value); return true; }
    bool operator()(int32_t ExportSettings::*field) const { settings.*field = static_cast<int>(value); return true; }
    bool operator()(float ExportSettings::*field) const { settings.*field = static_cast<float>(value); return true; }
    bool operator()(XSI::CString ExportSettings::*field) const { settings.*field = value.GetAsText(); return true; }
};

}  // namespace

void DispatchParameter(const XSI::CString& scriptName, XSI::Parameter& parameter, XSI::PPGEventContext& context) {
    const SettingRow* row = FindSetting(scriptName.Str());
    ExportSettings& settings = Settings();
    bool stored = false;
    if (row) {
        // StoreValue only refers to the value, which lives until this statement ends.
        stored = std::visit(StoreValue{settings, parameter.GetValue(XSI::kCurrentTimeMarker)}, row->field);
    } else if (scriptName == "use_hidden_cloud") {
        // The property has no such parameter, but the record has the field.
        settings.use_hidden_cloud = static_cast<bool>(parameter.GetValue(XSI::kCurrentTimeMarker));
        return;
    }
    if (!stored) {
        ImageFormatRule(scriptName, parameter, context);
        return;
    }
    // `stored` is true only when a row was found, so `row` is not null here.
    if (Rule rule = RuleFunction(row->rule)) rule(scriptName, parameter, context);
}

}  // namespace ostrake
