/*
 * Lays out the version report from macros that the build defines, with one table serving both the
 * list of libraries and the printed text.
 */
#include "version.h"

#include <algorithm>
#include <cstring>

// The versions come from the build (app/CMakeLists.txt), each as CMake found the library.
namespace ostrake::cli {
namespace {

// An entry added here appears in both functions below; its macro has to expand to a string.
constexpr LibraryVersion kLibraries[] = {
    {"assimp", OSTRAKE_ASSIMP_VERSION},
    {"OpenSubdiv", OSTRAKE_OPENSUBDIV_VERSION},
    {"libpng", OSTRAKE_LIBPNG_VERSION},
    {"nlohmann-json", OSTRAKE_NLOHMANN_JSON_VERSION},
    {"CLI11", OSTRAKE_CLI11_VERSION},
    {"simdjson", OSTRAKE_SIMDJSON_VERSION},
    {"xxHash", OSTRAKE_XXHASH_VERSION},
    {"OpenEXR", OSTRAKE_OPENEXR_VERSION},
};

}  // namespace

// The view stays valid for the whole run, as the table is static.
std::span<const LibraryVersion> BuiltWithLibraries() { return kLibraries; }

std::string VersionText() {
    size_t nameWidth = 0;
    for (const LibraryVersion& library : kLibraries) nameWidth = std::max(nameWidth, std::strlen(library.name));
    std::string text = std::string("ostrake ") + OSTRAKE_VERSION + "\n" +
                       "scene format " + kSceneFormatVersion + "\n" +
                       "built with:\n";
    for (const LibraryVersion& library : kLibraries) {
        // Pads to the longest name plus two: "nlohmann-json" has 13 characters, so "assimp" with 6
        // gets 9 blanks.
        text += "  " + std::string(library.name) + std::string(nameWidth + 2 - std::strlen(library.name), ' ') +
                library.version + "\n";
    }
    return text;
}

}  // namespace ostrake::cli
