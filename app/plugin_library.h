#pragma once
#include <string>

// Where the `ostrake` command finds the plug-in library, and its loading.
namespace ostrake::cli {

// The first of: the --plugin path (when not empty), $OSTRAKE_PLUGIN (when set and not empty),
// libostrake.so next to this executable, libostrake.so in the executable's parent folder,
// Ostrake/Application/Plugins/libostrake.so in the host's add-on folder (installation path 5),
// and the plug-in built with this executable.
std::string PluginLibraryPath(const std::string& requested);

// The plug-in loaded for one run of a command (the library that PluginLibraryPath chooses),
// unloaded again when the run ends, so that the plug-in's unload message closes the run.
class LoadedPlugin {
public:
    // On failure prints why on standard error.
    explicit LoadedPlugin(const std::string& requested);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    bool Loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace ostrake::cli
