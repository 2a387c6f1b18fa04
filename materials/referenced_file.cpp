/*
 * Logs a warning for an absent file and returns normally, so the caller carries on.
 */
#include "materials/referenced_file.h"

#include "export/common/scene_paths.h"
#include "plugin/state/messages.h"

namespace ostrake {

void WarnIfFileMissing(const std::string& path) {
    if (!SceneFileExists(path)) Log("File not found: " + path, XSI::siWarningMsg);
}

}  // namespace ostrake
