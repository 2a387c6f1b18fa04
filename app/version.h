#pragma once
#include <span>
#include <string>

// What `ostrake --version` prints: the program's version, the version of the scene format that
// its plug-in writes, and the libraries it was built with.
namespace ostrake::cli {

// The renderer's scene format that the plug-in writes (the "version" of every scene file's
// start tag).
inline constexpr const char* kSceneFormatVersion = "0.4.0";

struct LibraryVersion {
    const char* name;
    const char* version;
};

// The libraries the command, its host and its plug-in were built with, in the order printed.
std::span<const LibraryVersion> BuiltWithLibraries();

// The whole text, one item a line, ending in a line end.
std::string VersionText();

}  // namespace ostrake::cli
