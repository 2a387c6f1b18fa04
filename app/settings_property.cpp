#include "settings_property.h"

#include "xsi_application.h"

namespace ostrake::cli {
namespace {

constexpr const char* kPropertyType = "Ostrake";

}  // namespace

XSI::CustomProperty FindOrAddSettingsProperty() {
    XSI::Application app;
    const XSI::Model root = app.GetActiveSceneRoot();
    for (const XSI::CRef& ref : root.GetProperties()) {
        if (XSI::SIObject(ref).GetType() == kPropertyType) return XSI::CustomProperty(ref);
    }
    XSI::CValue added;
    const XSI::CStatus status = app.ExecuteCommand(
        "SIAddProp", {XSI::CValue(kPropertyType), XSI::CValue("Scene_Root"), XSI::CValue(), XSI::CValue(kPropertyType), XSI::CValue()},
        added);
    if (!status.Succeeded()) return XSI::CustomProperty();
    return XSI::CustomProperty(static_cast<XSI::CRef>(added));
}

XSI::CStatus OpenSettingsPage(const XSI::CustomProperty& property) {
    XSI::Application app;
    XSI::CValue ignored;
    return app.ExecuteCommand(
        "InspectObj", {XSI::CValue(property.GetRef()), XSI::CValue(), XSI::CValue(true), XSI::CValue(3), XSI::CValue(false)},
        ignored);
}

}  // namespace ostrake::cli
