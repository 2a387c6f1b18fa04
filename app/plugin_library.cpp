/*
 * Finds the plugin library and ties its loading to the life of a LoadedPlugin. PluginLibraryPath
 * returns the first match from the explicit choices, then the folders near the executable, then
 * the add-on folder, and last the path set at build time. The constructor loads that path, and the
 * destructor unloads only if this succeeded.
 */
#include "plugin_library.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "document/session.h"
#include "plugins/plugin_host.h"
#include "terminal_text.h"
#include "xsi_application.h"

#ifndef OSTRAKE_BUILD_PLUGIN_PATH
#define OSTRAKE_BUILD_PLUGIN_PATH "libostrake.so"
#endif

namespace ostrake::cli {
namespace {

constexpr const char* kLibraryName = "libostrake.so";
constexpr const char* kAddonPluginFolder = "Ostrake/Application/Plugins";

// The folder of the running executable, empty when the system does not say.
std::filesystem::path ExecutableFolder() {
    // On Linux this link names the running binary, whatever the working folder is.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string PluginLibraryPath(const std::string& requested) {
    // An explicit path is returned untested, so a wrong one fails on loading instead of giving way
    // to another library.
    if (!requested.empty()) return requested;
    const char* environment = std::getenv("OSTRAKE_PLUGIN");
    if (environment && *environment) return environment;
    const std::filesystem::path folder = ExecutableFolder();
    if (!folder.empty()) {
        // For "build/app/tool" this tries "build/app" first, then "build".
        for (const std::filesystem::path& candidate : {folder / kLibraryName, folder.parent_path() / kLibraryName}) {
            if (IsFile(candidate)) return candidate.string();
        }
    }
    // Where the host's add-on folder keeps it, as an installation lays it out.
    const std::filesystem::path installed =
        std::filesystem::path(XSI::host::InstallationPath(XSI::siUserAddonPath)) / kAddonPluginFolder / kLibraryName;
    if (IsFile(installed)) return installed.string();
    return OSTRAKE_BUILD_PLUGIN_PATH;
}

LoadedPlugin::LoadedPlugin(const std::string& requested) {
    std::string error;
    loaded_ = XSI::host::LoadPluginLibrary(PluginLibraryPath(requested), error);
    // A failure does not throw; it is printed and loaded_ stays false.
    if (!loaded_) PrintCommandMessage(error);
}

LoadedPlugin::~LoadedPlugin() {
    if (loaded_) XSI::host::UnloadPlugins();
}

}  // namespace ostrake::cli
