#pragma once
#include <string>

// Where the `ostrake` command finds the plug-in library, and its loading.
namespace ostrake::cli {

// The first of: the --plugin path (when not empty), $OSTRAKE_PLUGIN (when set and not empty),
// libostrake.so next to this executable, libostrake.so in the executable's parent folder,
// Ostrake/Application/Plugins/libostrake.so in the host's add-on folder (installation path 5),
// and the plug-in built with this executable.
std::string PluginLibraryPath(const std::string& requested);

// Loads the plug-in library that PluginLibraryPath chooses. On failure prints why on standard
// error and returns false.
bool LoadPlugin(const std::string& requested);

}  // namespace ostrake::cli
