#pragma once
#include <cstddef>

namespace ostrake {

// Whether the export's cancel has been pressed: the progress bar's button, or Ctrl-C and SIGTERM
// from outside. The driver looks at it between the scene's items; the loops within one large
// item (the chunks of a hair object, the pieces of a point cloud) look at it too, so that a
// cancel takes effect within a fraction of a second.
bool ExportCancelPressed();

// ExportCancelPressed looked at once every `period` calls of Pressed (and at every call once it
// was seen pressed), for loops whose steps are small.
class ExportCancelCheck {
public:
    explicit ExportCancelCheck(size_t period = 1) : period_(period) {}
    bool Pressed() {
        if (pressed_) return true;
        if (++done_ < period_) return false;
        done_ = 0;
        pressed_ = ExportCancelPressed();
        return pressed_;
    }

private:
    size_t period_;
    size_t done_ = 0;
    bool pressed_ = false;
};

}  // namespace ostrake
