#pragma once
#include "../standin.h"
#include <string>

namespace XSI::host {

// Writes `bytes` to `path` through a temporary file in the same folder, renamed over the target
// only when complete; a failure leaves any earlier file as it was and says why in `error`
// ("cannot write <path>: <reason>").
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace XSI::host
