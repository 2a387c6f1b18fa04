/*
 * Builds the label and value pairs of the camera list from the active scene, and can put them on a
 * page already laid out.
 */
#include "settings/page/camera_choices.h"

#include <set>
#include <string>

#include "xsi_application.h"
#include "xsi_ppglayout.h"
#include "xsi_x3dobject.h"

namespace ostrake {

XSI::CValueArray CameraChoices() {
    XSI::CValueArray items = {XSI::CValue(XSI::CString("Last camera")), XSI::CValue(XSI::CString())};
    std::set<std::string> listed;
    const XSI::X3DObject root = XSI::Application().GetActiveSceneRoot();
    for (const XSI::CRef& camera : root.FindChildren("", "camera", XSI::CStringArray(), true)) {
        const XSI::CString name = XSI::X3DObject(camera).GetName();
        // insert reports false for a name already listed, so cameras that share a name give one
        // item.
        if (name.IsEmpty() || !listed.insert(name.Str()).second) continue;
        // Label first, then value.
        items.emplace_back(name);
        items.emplace_back(name);
    }
    return items;
}

void RefreshCameraChoices(const XSI::CustomProperty& property) {
    XSI::PPGItem list = property.GetPPGLayout().GetItem("bcamera");
    if (list.IsValid()) list.PutUIItems(CameraChoices());
}

}  // namespace ostrake
