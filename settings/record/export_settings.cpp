/*
 * Keeps the single settings record, built on first use; a reset assigns in place, so references
 * stay valid.
 */
#include "settings/record/export_settings.h"

namespace ostrake {

ExportSettings& Settings() {
    static ExportSettings settings;
    return settings;
}

void ResetSettings() { Settings() = ExportSettings(); }

}  // namespace ostrake
