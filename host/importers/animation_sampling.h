#pragma once
#include "../standin.h"
#include "importers/import_context.h"

namespace XSI::host::import {

// Frames per second of the host's play range: a file's animation time t (in seconds) is frame
// t times this.
constexpr double kFramesPerSecond = 24.0;

// The model's first animation, sampled once per frame: each animated node's object gets an
// animated scaling, rotation and translation with one key per frame of the animation's range,
// and the play range ("In" to "Out", "Current" at "In") becomes that range. Further animations
// are left out with a note. A model without animation keeps the host's play range.
void ImportAnimation(ImportContext& context);

}  // namespace XSI::host::import
