#pragma once
#include "xsi_ref.h"
#include "xsi_status.h"

namespace ostrake {

// Adds the settings parameters to a new settings property (the context's source), in table
// order, and makes it the settings property. Numeric and boolean rows use the long form with
// their ranges; the string rows use the short form with the installation-path defaults.
XSI::CStatus DefineSettingsProperty(XSI::CRef& context);

}  // namespace ostrake
