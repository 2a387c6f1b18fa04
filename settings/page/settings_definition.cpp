/*
 * Creates the parameters of a new settings property in two passes over the settings table: first
 * the numeric and boolean rows, then the string rows. Between them the path, camera and frame
 * defaults are written into the shared settings record. The second pass reads its defaults back
 * from that record, so it must come after those writes.
 */
#include "settings/page/settings_definition.h"

#include "plugin/state/run_state.h"
#include "settings/record/settings_table.h"
#include "xsi_application.h"
#include "xsi_context.h"
#include "xsi_customproperty.h"

namespace ostrake {
namespace {

// A missing bound becomes an empty value, which keeps "no bound" distinct from a bound of 0.
XSI::CValue RangeValue(const std::optional<double>& bound, SettingType type) {
    if (!bound) return XSI::CValue();
    return XSI::CValue(*bound).ChangeType(HostType(type));
}

// The table keeps defaults as doubles: a boolean's 1.0 becomes true by comparison with 0, and
// numbers are converted to the host's type.
XSI::CValue DefaultValue(const SettingRow& row) {
    if (row.type == SettingType::Bool) return XSI::CValue(row.defaultValue != 0.0);
    return XSI::CValue(row.defaultValue).ChangeType(HostType(row.type));
}

}  // namespace

XSI::CStatus DefineSettingsProperty(XSI::CRef& context) {
    XSI::Context ctxt(context);
    XSI::CustomProperty property(ctxt.GetSource());
    State().settingsProperty = property.GetRef();

    constexpr int kPersistable = 4;
    XSI::Parameter parameter;
    const auto rows = SettingsTable();
    for (const SettingRow& row : rows) {
        if (row.type == SettingType::String) continue;
        // Statuses are not examined: a refused parameter is simply missing.
        property.AddParameter(row.scriptName, HostType(row.type), kPersistable, "", "", DefaultValue(row),
                              RangeValue(row.minimum, row.type), RangeValue(row.maximum, row.type),
                              RangeValue(row.suggestedMinimum, row.type), RangeValue(row.suggestedMaximum, row.type),
                              parameter);
    }

    // Every new property starts from the installation-path defaults.
    XSI::Application app;
    // This is the one shared record, so values left from an earlier property are replaced.
    ExportSettings& settings = Settings();
    settings.fileExport = app.GetInstallationPath(XSI::siUserPath) + "/tmp.xml";
    settings.binPath = app.GetInstallationPath(XSI::siUserAddonPath) + "/Velorin/Application/bin";
    settings.blxs_file = app.GetInstallationPath(XSI::siUserPath);
    // A new scene has no camera chosen: the last is written.
    settings.bcamera = XSI::CString();
    // ...and exports every frame of its play range.
    settings.bframes = XSI::CString();

    for (const SettingRow& row : rows) {
        if (row.type != SettingType::String) continue;
        // A string row must have a field: std::get throws if the variant holds anything but a
        // string member.
        const XSI::CString& current = settings.*std::get<XSI::CString ExportSettings::*>(row.field);
        property.AddParameter(row.scriptName, XSI::CValue::siString, kPersistable, "", "", current, parameter);
    }
    return XSI::CStatus::OK;
}

}  // namespace ostrake
