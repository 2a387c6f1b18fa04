#include "export/common/scene_paths.h"

#include <filesystem>
#include <system_error>

#include "export/common/export_in_progress.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {
namespace {

// A separator of the host's paths (which may come from Windows), for the paths that the scene
// text writes.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A separator of the file system the files are written to: on this platform a "\" is part of a
// file name, so the names in the scene are those of the files written.
bool IsFileSystemSeparator(char c) {
#ifdef _WIN32
    return IsSeparator(c);
#else
    return c == '/';
#endif
}

// Where a path's file name begins: after its last separator.
size_t FileNameStart(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsFileSystemSeparator(path[i - 1])) return i;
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
    const std::string whole = path.GetAsciiString();
    const size_t start = FileNameStart(whole);
    const std::string fileName = whole.substr(start);
    if (Settings().loglevel) {
        Log("Path normalized is: " + SeparatorsAsDoubleBackslashes(whole.substr(0, start)) + " File name is: " + fileName);
    }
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
    if (ExportUnderWay()) CurrentExport().inputs.Add(file.string());
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace ostrake
