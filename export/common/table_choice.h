#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "export/common/scene_text.h"
#include "plugin/state/messages.h"
#include "settings/record/settings_table.h"

namespace ostrake {

// The row of a writer's table that an index chooses, or nullptr when the index is outside it.
template <typename Entry>
const Entry* EntryAt(std::span<const Entry> table, int index) {
    return index >= 0 && static_cast<size_t>(index) < table.size() ? &table[static_cast<size_t>(index)] : nullptr;
}

// The row that an index chooses. An index outside the table (the page and the shaders let the
// user type values past their lists) takes the table's fallback row instead, with a warning
// naming what chose it, the index and what is written:
// "<chooser> <index> is outside 0 to <last>; "<written>" is written instead".
template <typename Entry, typename NameOf>
const Entry& EntryOrFallback(std::span<const Entry> table, int index, size_t fallback, std::string_view chooser,
                             NameOf nameOf) {
    if (const Entry* entry = EntryAt(table, index)) return *entry;
    const Entry& written = table[fallback];
    Log(std::string(chooser) + " " + text::Number(index) + " is outside 0 to " +
            text::Number(static_cast<int64_t>(table.size()) - 1) + "; \"" + std::string(nameOf(written)) +
            "\" is written instead",
        XSI::siWarningMsg);
    return written;
}

// The row of a page list that the setting `scriptName` chooses; its fallback is the setting's
// page default.
template <typename Entry, size_t N>
const Entry& ChosenEntry(const Entry (&table)[N], std::string_view scriptName, int index) {
    const size_t pageDefault = static_cast<size_t>(FindSetting(scriptName)->defaultValue);
    return EntryOrFallback(std::span<const Entry>(table), index, pageDefault, scriptName,
                           [](const Entry& entry) { return std::string_view(entry.type); });
}

}  // namespace ostrake
