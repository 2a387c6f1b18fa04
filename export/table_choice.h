#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "export/scene_text.h"
#include "plugin/messages.h"
#include "settings/settings_table.h"

namespace ostrake {

// The row of a writer's table that an index setting of the page chooses, or nullptr when the
// index is outside the table.
template <typename Entry, size_t N>
const Entry* EntryAt(const Entry (&table)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? &table[index] : nullptr;
}

// The row that the setting `scriptName` chooses. An index outside the table (the page lets the
// user type values past its list) takes the setting's page default instead, with a warning
// naming the setting, its value and the type written.
template <typename Entry, size_t N>
const Entry& ChosenEntry(const Entry (&table)[N], std::string_view scriptName, int index) {
    if (const Entry* entry = EntryAt(table, index)) return *entry;
    const Entry& fallback = table[static_cast<size_t>(FindSetting(scriptName)->defaultValue)];
    Log(std::string(scriptName) + " " + text::Number(index) + " is outside its list; \"" + fallback.type +
            "\" is written instead",
        XSI::siWarningMsg);
    return fallback;
}

}  // namespace ostrake
