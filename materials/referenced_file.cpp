#include "materials/referenced_file.h"

#include <filesystem>
#include <system_error>

#include "plugin/messages.h"
#include "plugin/run_state.h"

namespace ostrake {

void WarnIfFileMissing(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path file(path);
    if (file.is_relative()) file = fs::path(State().sceneFilePath).parent_path() / file;
    std::error_code error;
    if (!path.empty() && fs::is_regular_file(file, error)) return;
    Log("File not found: " + path, XSI::siWarningMsg);
}

}  // namespace ostrake
