#pragma once
#include "../standin.h"
#include <string>

#include "xsi_ref.h"
#include "xsi_status.h"
#include "xsi_value.h"

// The host's property pages, as a person would use them: open a page, change a parameter,
// press a button. Each step runs the property type's plug-in callbacks.
namespace XSI::host {

// Lays the page out (the "<type>_DefineLayout" callback, if the plug-in has one), then sends
// the page-open event.
CStatus OpenPropertyPage(const CRef& property);
// Sets the parameter's value, then sends the parameter-change event. Fails, changing nothing,
// when the value does not convert to the parameter's type.
CStatus ChangeParameter(const CRef& parameter, const CValue& value);
// Sends the button event with the button's script name in the attribute "Button".
CStatus PressButton(const CRef& property, const std::string& button);
CStatus ClosePropertyPage(const CRef& property);

// How many times a page of the property was redrawn on the plug-in's request ("Refresh").
int PageRedrawCount(const CRef& property);
// The layout (a PPGLayout) that the property's page was last laid out with; invalid before
// its page first opened.
CRef PageLayoutOf(const CRef& property);

}  // namespace XSI::host
