/*
 * Reduces a page element to the ControlView that the HTML and text printers both draw from. The
 * order of the tests matters: the layout kind settles lists, the control type settles path
 * browsers, and only then does the parameter's value type decide. A string parameter with a file
 * control is thus a browser, not a text field.
 */
#include "page_controls.h"

#include "setting_values.h"
#include "xsi_parameter.h"
#include "xsi_ppglayout.h"

namespace ostrake::cli {

ControlView ViewOf(const XSI::host::PageElement& control) {
    const XSI::Parameter parameter(control.parameter);
    const std::string& type = control.item.controlType;
    ControlView view;
    view.name = control.item.name;
    view.label = control.label;
    const XSI::CValue value = parameter.GetValue();
    view.value = value.GetAsText().Str();
    if (control.item.kind == XSI::host::LayoutItemKind::EnumControl) {
        view.shape = ControlShape::List;
        // Stays empty when no item holds the value; the printers then show the value itself.
        view.chosen = XSI::host::ChosenItemLabel(control);
        return view;
    }
    if (type == XSI::siControlFilePath || type == XSI::siControlFolder) {
        view.shape = ControlShape::Browser;
        view.folder = type == XSI::siControlFolder;
        return view;
    }
    switch (KindOf(parameter.GetValueType())) {
        case ValueKind::Bool:
            view.shape = ControlShape::Check;
            view.checked = static_cast<bool>(value);
            break;
        case ValueKind::Int:
        case ValueKind::Float:
            view.shape = ControlShape::Number;
            view.slider = type != XSI::siUINoSlider;
            break;
        case ValueKind::String: view.shape = ControlShape::Text; break;
    }
    return view;
}

}  // namespace ostrake::cli
