/*
 * Gives the fuzz targets a host to run in and the same starting state for each input. The first
 * call of either function loads the plug-in and makes the folder; later calls reuse both.
 * LoadInput then clears what the last input left behind before it hands the bytes to the scene
 * loader.
 */
#include "fuzz_host.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include "document/message_log.h"
#include "document/progress_state.h"
#include "document/session.h"
#include "plugin/state/run_state.h"
#include "plugins/plugin_host.h"
#include "settings/record/export_settings.h"

namespace ostrake::fuzzing {
namespace {

std::filesystem::path MakeScratchFolder() {
    // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrake-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string error;
        const bool loaded = XSI::host::LoadPluginWith(
            "ostrake (in-process)", [](const std::string& name) { return dlsym(RTLD_DEFAULT, name.c_str()); }, error);
        if (!loaded) {
            std::fprintf(stderr, "cannot load the plug-in in-process: %s\n", error.c_str());
            std::abort();
        }
        const std::filesystem::path made = MakeScratchFolder();
        XSI::host::SetInstallationPath(0, made.string());
        XSI::host::SetInstallationPath(5, (made / "addons").string());
        return made;
    }();
    // Registered after folder is built, so at exit the handler runs before folder is destroyed and
    // can still read it.
    static const bool removedAtExit = std::atexit(RemoveScratchFolder) == 0;
    (void)removedAtExit;
    return folder;
}

XSI::host::SceneLoadResult LoadInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& scratch = ScratchFolder();
    XSI::host::ClearLog();
    XSI::host::ResetProgress();
    ResetSettings();
    ResetRunState();
    const std::string json(reinterpret_cast<const char*>(data), size);
    return XSI::host::LoadSceneText(json, "fuzz.scene.json", scratch.string());
}

}  // namespace ostrake::fuzzing
