#pragma once
#include <optional>
#include <string>

#include "scene_session.h"

namespace ostrake::cli {

// export and render --camera NAME, once the scene is loaded and its page open: a name that the
// page's camera list does not offer is a usage error that lists the scene's cameras. Empty
// when the scene has that camera, else the exit status, after saying why.
std::optional<int> RefuseUnknownCamera(SceneSession& session, const std::string& name);

}  // namespace ostrake::cli
