#pragma once

namespace XSI {

// The time that stands for the host's current time in every time-dependent read: the
// largest double. Any other time is a frame number.
constexpr double kCurrentTimeMarker = 1.7976931348623157e308;

}  // namespace XSI
