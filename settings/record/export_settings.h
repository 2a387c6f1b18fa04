#pragma once
#include <cstdint>

#include "xsi_string.h"

namespace ostrake {

// The plug-in's one record of settings: a field for every settings parameter that has one,
// named by its script name, holding its default until the property's page fills it.
struct ExportSettings {
    using Bool = bool;
    using Int = int32_t;
    using Float = float;
    using String = XSI::CString;

#define SETTING(name, type, def, ...) type name = def;
#define SETTING_WITHOUT_FIELD(...)
#include "settings_rows.def"
#undef SETTING
#undef SETTING_WITHOUT_FIELD

    // Not a parameter of the property: hidden point clouds are exported only with this on.
    bool use_hidden_cloud = false;
};

// The record, alive while the plug-in is loaded.
ExportSettings& Settings();
// Back to the initial values (as at plug-in load).
void ResetSettings();

}  // namespace ostrake
