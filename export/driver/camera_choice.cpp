/*
 * Matches the bcamera setting against the names of the exported cameras to pick one item and,
 * given the written item back, words a message from the same setting, which must stay unchanged
 * between the two calls.
 */
#include "export/driver/camera_choice.h"

#include "export/common/scene_text.h"
#include "export/driver/camera.h"
#include "plugin/state/messages.h"
#include "xsi_x3dobject.h"

namespace ostrake {

XSI::CRef ChosenCamera(const XSI::CRefArray& cameras) {
    const int count = cameras.GetCount();
    if (count == 0) return XSI::CRef();
    // Taken before the setting is read, because an empty name and an unmatched one both fall back
    // to it.
    const XSI::CRef last = cameras[count - 1];
    const std::string name = Settings().bcamera.Str();
    if (name.empty()) return last;
    // When several cameras share the name, the first in the list wins.
    for (const XSI::CRef& camera : cameras) {
        if (CameraName(XSI::X3DObject(camera)) == name) return camera;
    }
    Log("Camera \"" + name + "\" (bcamera) is not among the cameras exported; the last, " +
            CameraName(XSI::X3DObject(last)) + ", is written",
        XSI::siWarningMsg);
    return last;
}

void ReportWrittenCamera(const XSI::CRefArray& cameras, const XSI::CRef& written) {
    const int count = cameras.GetCount();
    if (count < 2) return;
    const std::string name = CameraName(XSI::X3DObject(written));
    const XSI::CString& chosen = Settings().bcamera;
    if (chosen.IsEmpty()) {
        Log(text::Number(count) + " cameras: the last, " + name + ", is written (--camera chooses another)",
            XSI::siWarningMsg);
    } else if (chosen.Str() == name) {
        Log(text::Number(count) + " cameras: " + name + " is written, as bcamera chooses");
    }
}

}  // namespace ostrake
