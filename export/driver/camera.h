#pragma once
#include <optional>
#include <string>

#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// The film's size in pixels, where it is not the page's Width and Height.
struct FilmSize {
    int width = 0;
    int height = 0;
};

// The camera section: one sensor with its film, filter and sampler, perspective or
// orthographic as the camera's "proj" says; empty for a rig without a camera. The film takes
// the page's Width and Height, or `film` when given.
std::string ExportCamera(const XSI::X3DObject& camera, std::optional<FilmSize> film = std::nullopt);

// The name that an item of the inventory's cameras goes by where the user picks one (the
// setting bcamera): its camera's (a rig's first camera), or the item's own without one.
std::string CameraName(const XSI::X3DObject& item);

}  // namespace ostrake
