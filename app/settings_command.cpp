#include "settings_command.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "message_printer.h"
#include "page_html.h"
#include "page_text.h"
#include "plugin_library.h"
#include "plugins/shown_page.h"
#include "scene_files/scene_loader.h"
#include "setting_values.h"
#include "settings_property.h"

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

// Writes the whole text under a temporary name beside the file, then renames it over the file,
// so that a failed write leaves an earlier file as it was. False with the reason otherwise.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& reason) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string temporary = folder + "." + name + ".tmp-" + std::to_string(getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        reason = std::strerror(written ? errno : writeError);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunSettings(const CommandLine& commandLine) {
    MessagePrinter messages;
    const LoadedPlugin plugin(commandLine.pluginPath);
    if (!plugin.Loaded()) return kExitUsage;

    // Without a scene the active scene is still the host's empty one.
    if (commandLine.scenePath) {
        const XSI::host::SceneLoadResult scene = XSI::host::LoadSceneFile(*commandLine.scenePath);
        if (!scene.ok) {
            std::fprintf(stderr, "ostrake: %s\n", scene.error.c_str());
            return kExitUsage;
        }
    }
    XSI::CustomProperty property;
    if (const std::optional<int> failed = OpenSettingsWithChanges(commandLine.changes, property)) return *failed;

    const std::vector<XSI::host::PageElement> page = XSI::host::ShownPage(property.GetRef());
    if (commandLine.listParameters) PrintParameters(property);
    if (commandLine.htmlPath) {
        std::string reason;
        if (!WriteWholeFile(*commandLine.htmlPath, PageHtml(property.GetFullName().Str(), page), reason)) {
            std::fprintf(stderr, "ostrake: cannot write %s: %s\n", commandLine.htmlPath->c_str(), reason.c_str());
            return kExitLoggedError;
        }
    } else if (!commandLine.listParameters) {
        const std::string text = PageText(page);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return messages.SawError() ? kExitLoggedError : kExitSuccess;
}

}  // namespace ostrake::cli
