#pragma once
#include <string_view>

namespace ostrake {

// What frames every scene file the plug-in writes, the export's and the material preview's:
// the XML declaration with the scene's start tag (format version 0.4.0), and the closing tag.
inline constexpr std::string_view kSceneStart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<scene version=\"0.4.0\">\n";
inline constexpr std::string_view kSceneClosingTag = "</scene>";

}  // namespace ostrake
