#pragma once
#include <cstdint>
#include <string>

#include "document/render_state.h"

namespace ostrake::cli {

// The frame as a PNG image: 8-bit RGBA, its top row first (the frame keeps its bottom row first).
// False, with `error`, when libpng fails.
bool EncodePng(const XSI::host::RenderedFrame& frame, std::string& png, std::string& error);

}  // namespace ostrake::cli
