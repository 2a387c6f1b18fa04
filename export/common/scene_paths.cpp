#include "export/common/scene_paths.h"

#include <filesystem>
#include <system_error>

#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Where a path's file name begins: after its last separator of either kind.
size_t FileNameStart(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i;
    }
    return 0;
}

}  // namespace

std::string SeparatorsAsDoubleBackslashes(std::string_view path) {
    std::string normalized;
    normalized.reserve(path.size() + 8);
    for (char c : path) {
        if (IsSeparator(c)) normalized += "\\\\";
        else normalized += c;
    }
    return normalized;
}

XSI::CString SceneBaseName(const XSI::CString& path) {
    std::string normalized = SeparatorsAsDoubleBackslashes(path.GetAsciiString());
    size_t separator = normalized.rfind("\\\\");
    std::string directory = separator == std::string::npos ? std::string() : normalized.substr(0, separator + 2);
    std::string fileName = separator == std::string::npos ? normalized : normalized.substr(separator + 2);
    if (Settings().loglevel) Log("Path normalized is: " + directory + " File name is: " + fileName);
    return XSI::CString(fileName.substr(0, fileName.rfind('.')));
}

std::string PathWithoutExtension(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < FileNameStart(path)) return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string FileNameOf(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

bool SceneFileExists(const std::string& path) {
    if (path.empty()) return false;
    std::filesystem::path file(path);
    if (file.is_relative()) file = std::filesystem::path(State().sceneFilePath).parent_path() / file;
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace ostrake
