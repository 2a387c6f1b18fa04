// Fuzzes the whole export of a loaded scene: the loader, then the page's export button and the
// animation export on what it loaded, into the scratch folder. Work that only grows with the
// scene's own numbers (subdivision levels, long play ranges) is capped, so that a run stays
// short; everything else is exported as it came.
#include <algorithm>
#include <filesystem>

#include "fuzz_host.h"
#include "plugins/property_pages.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"
#include "xsi_x3dobject.h"

namespace {

// Subdivision levels above 2 and play ranges of more than three frames are cut down.
void CapTheWork() {
    XSI::Application app;
    for (const XSI::CRef& ref : app.GetActiveSceneRoot().FindChildren("", "", XSI::CStringArray(), true)) {
        XSI::Property approximation(XSI::X3DObject(ref).GetProperties().GetItem("Geometry Approximation"));
        if (!approximation.IsValid()) continue;
        const int level = approximation.GetParameterValue("gapproxmordrsl");
        if (level > 2) approximation.PutParameterValue("gapproxmordrsl", 2);
    }
    XSI::Property playControl(app.GetActiveProject().GetProperties().GetItem("Play Control"));
    const double in = playControl.GetParameterValue("In");
    const double out = playControl.GetParameterValue("Out");
    if (out - in > 3) playControl.PutParameterValue("Out", in + 3);
}

XSI::CustomProperty SettingsProperty() {
    XSI::Application app;
    for (const XSI::CRef& ref : app.GetActiveSceneRoot().GetProperties()) {
        if (XSI::SIObject(ref).GetType() == "Ostrake") return XSI::CustomProperty(ref);
    }
    XSI::CValue added;
    app.ExecuteCommand("SIAddProp",
                       {XSI::CValue("Ostrake"), XSI::CValue("Scene_Root"), XSI::CValue(), XSI::CValue("Ostrake"), XSI::CValue()},
                       added);
    return XSI::CustomProperty(static_cast<XSI::CRef>(added));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ostrake::fuzzing::LoadInput(data, size).ok) return 0;
    CapTheWork();
    const std::filesystem::path output = ostrake::fuzzing::ScratchFolder() / "out";
    std::error_code ignored;
    std::filesystem::remove_all(output, ignored);
    std::filesystem::create_directories(output);
    const XSI::CustomProperty property = SettingsProperty();
    if (!property.IsValid()) return 0;
    XSI::host::OpenPropertyPage(property.GetRef());
    XSI::host::ChangeParameter(property.GetParameter("fileExport"), XSI::CValue(XSI::CString((output / "scene.xml").string())));
    XSI::host::PressButton(property.GetRef(), "export_vel");
    XSI::host::PressButton(property.GetRef(), "export_ani");
    return 0;
}
