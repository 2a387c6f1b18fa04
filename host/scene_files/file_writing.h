#pragma once
#include "../standin.h"
#include <string>

namespace XSI::host {

// The file that `path` stands for: each symbolic link followed (a relative one from its own
// folder) to the file it names, which need not exist yet.
std::string FollowLinks(const std::string& path);

// Writes `bytes` to `path` through a temporary file in the same folder, renamed over the target
// only when complete; a failure leaves any earlier file as it was and says why in `error`
// ("cannot write <path>: <reason>"). A path that is a link writes the file that the link names,
// in its own folder, and the link stays; anything but a regular file in the file's place is
// refused.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace XSI::host
