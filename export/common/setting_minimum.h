#pragma once
#include <string>
#include <string_view>

#include "export/common/scene_text.h"
#include "plugin/state/messages.h"

namespace ostrake {

// A setting that the page lets fall below what the renderer takes (an image 0 pixels wide, no
// samples, a path depth of 0): the renderer's smallest value is written instead, with a
// warning naming the setting: "<scriptName> <value> is below <minimum>; <minimum> is written".
inline int AtLeast(std::string_view scriptName, int value, int minimum) {
    if (value >= minimum) return value;
    Log(std::string(scriptName) + " " + text::Number(value) + " is below " + text::Number(minimum) + "; " +
            text::Number(minimum) + " is written",
        XSI::siWarningMsg);
    return minimum;
}

}  // namespace ostrake
