#include "settings_command.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "output_path.h"
#include "page_html.h"
#include "page_text.h"
#include "plugins/shown_page.h"
#include "scene_session.h"
#include "setting_values.h"
#include "terminal_text.h"

namespace ostrake::cli {
namespace {

using Row = std::array<std::string, 4>;

// A row of the table, and below it the lines of the parameter's list on the page (none for most).
struct ListedParameter {
    Row row;
    std::string itemLines;
};

// A string default in double quotes, so that an empty one and blanks show.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A value as the table shows it: a string in quotes.
std::string ValueText(const XSI::Parameter& parameter, const std::string& text) {
    return KindOf(parameter.GetValueType()) == ValueKind::String ? Quoted(text) : text;
}

Row Describe(const XSI::Parameter& parameter) {
    return {parameter.GetScriptName().Str(), KindWord(KindOf(parameter.GetValueType())),
            ValueText(parameter, parameter.GetDefault().GetAsText().Str()), RangeText(parameter)};
}

// A list's items below its row, indented, each value right-aligned before its label.
std::string ItemLines(const XSI::Parameter& parameter, const std::vector<XSI::host::ListItem>& items) {
    std::vector<std::string> values;
    size_t width = 0;
    for (const XSI::host::ListItem& item : items) {
        values.push_back(Printable(ValueText(parameter, item.value)));
        width = std::max(width, values.back().size());
    }
    std::string lines;
    for (size_t i = 0; i < items.size(); ++i) {
        lines += std::string(4 + width - values[i].size(), ' ') + values[i] + "  " + Printable(items[i].label) + "\n";
    }
    return lines;
}

// Columns padded to their widest cell, two blanks apart; no blanks at a line's end.
void PrintTable(const std::vector<ListedParameter>& rows) {
    std::array<size_t, 4> widths{};
    for (const ListedParameter& listed : rows) {
        for (size_t column = 0; column < listed.row.size(); ++column) {
            widths[column] = std::max(widths[column], listed.row[column].size());
        }
    }
    std::string text;
    for (const auto& [row, itemLines] : rows) {
        std::string line;
        for (size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size()) line += std::string(widths[column] - row[column].size() + 2, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n" + itemLines;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void PrintParameters(const XSI::CustomProperty& property) {
    const std::map<std::string, std::vector<XSI::host::ListItem>> lists = XSI::host::PageLists(property.GetRef());
    std::vector<ListedParameter> rows = {{{"NAME", "TYPE", "DEFAULT", "RANGE"}, {}}};
    for (const XSI::CRef& ref : property.GetParameters()) {
        const XSI::Parameter parameter(ref);
        const auto list = lists.find(parameter.GetScriptName().Str());
        rows.push_back({Describe(parameter), list == lists.end() ? std::string() : ItemLines(parameter, list->second)});
    }
    std::printf("The settings of the plug-in's property, for ostrake export --set NAME=VALUE; below a setting\n"
                "that the page shows as a list, each value with the list's label for it:\n\n");
    PrintTable(rows);
}

}  // namespace

int RunSettings(const CommandLine& commandLine) {
    // Without a scene the active scene is still the host's empty one.
    SceneSession session(commandLine);
    if (std::optional<int> failed = session.Open(std::string())) return *failed;
    const XSI::CustomProperty& property = session.Property();

    const std::vector<XSI::host::PageElement> page = XSI::host::ShownPage(property.GetRef());
    if (commandLine.listParameters) PrintParameters(property);
    if (commandLine.htmlPath) {
        std::string error;
        // The folders are made as for every other output ("-" has none).
        if (!MakeFoldersFor(*commandLine.htmlPath, error) ||
            !WriteOutput(*commandLine.htmlPath, PageHtml(property.GetFullName().Str(), page), error)) {
            PrintCommandMessage(error);
            return kExitLoggedError;
        }
        if (*commandLine.htmlPath != kStandardOutput) session.Messages().Summary("Wrote " + *commandLine.htmlPath);
    } else if (!commandLine.listParameters) {
        const std::string text = PageText(page);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return session.Status();
}

}  // namespace ostrake::cli
