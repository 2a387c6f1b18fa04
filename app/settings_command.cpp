#include "settings_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "page_html.h"
#include "page_text.h"
#include "plugins/shown_page.h"
#include "output_path.h"
#include "scene_session.h"
#include "setting_values.h"

namespace ostrake::cli {
namespace {

using Row = std::array<std::string, 4>;

// A string default in double quotes, so that an empty one and blanks show.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

Row Describe(const XSI::Parameter& parameter) {
    const ValueKind kind = KindOf(parameter.GetValueType());
    const std::string defaultText = parameter.GetDefault().GetAsText().Str();
    return {parameter.GetScriptName().Str(), KindWord(kind), kind == ValueKind::String ? Quoted(defaultText) : defaultText,
            RangeText(parameter)};
}

// Columns padded to their widest cell, two blanks apart; no blanks at a line's end.
void PrintTable(const std::vector<Row>& rows) {
    std::array<size_t, 4> widths{};
    for (const Row& row : rows) {
        for (size_t column = 0; column < row.size(); ++column) widths[column] = std::max(widths[column], row[column].size());
    }
    for (const Row& row : rows) {
        std::string line;
        for (size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size()) line += std::string(widths[column] - row[column].size() + 2, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        std::printf("%s\n", line.c_str());
    }
}

void PrintParameters(const XSI::CustomProperty& property) {
    std::vector<Row> rows = {{"NAME", "TYPE", "DEFAULT", "RANGE"}};
    for (const XSI::CRef& ref : property.GetParameters()) rows.push_back(Describe(XSI::Parameter(ref)));
    std::printf("The settings of the plug-in's property, for ostrake export --set NAME=VALUE:\n\n");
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
        if (!WriteOutput(*commandLine.htmlPath, PageHtml(property.GetFullName().Str(), page), error)) {
            std::fprintf(stderr, "ostrake: %s\n", error.c_str());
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
