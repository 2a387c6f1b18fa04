#pragma once

// Who the plug-in is, for its registration and its page's About tab.
#define OSTRAKE_AUTHOR "Ostrake developers"
#define OSTRAKE_EMAIL "ostrake@users.noreply.example"

namespace ostrake {

inline constexpr char kPluginName[] = "Ostrake";
inline constexpr char kPluginAuthor[] = OSTRAKE_AUTHOR;
inline constexpr char kPluginEmail[] = OSTRAKE_EMAIL;
inline constexpr char kPluginUrl[] = "https://ostrake.example/";

// The About tab's credits: a heading, then the authors and their contact in two lines.
inline constexpr char kCreditsHeading[] = " Credits:";
inline constexpr char kCreditsAuthors[] = " " OSTRAKE_AUTHOR "\n Contact: " OSTRAKE_EMAIL;
// The renderer's web address, as the About tab shows it.
inline constexpr char kRendererAddress[] = " https://velorin.example/";

// The settings property type, and the menu that adds it to the scene.
inline constexpr char kSettingsPropertyType[] = "Ostrake";
inline constexpr char kSettingsMenu[] = "Ostrake_Menu";

}  // namespace ostrake

#undef OSTRAKE_AUTHOR
#undef OSTRAKE_EMAIL
