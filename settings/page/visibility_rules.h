#pragma once
#include "xsi_context.h"
#include "xsi_parameter.h"
#include "xsi_string.h"

namespace ostrake {

// The page's visibility rules: each hides the parameters of its group, shows those that apply
// to the stored settings, and asks the host to redraw the page. They use only the context.
void ImageFormatRule(const XSI::CString& scriptName, XSI::Parameter& parameter, XSI::PPGEventContext& context);
void IntegratorRule(const XSI::CString& scriptName, XSI::Parameter& parameter, XSI::PPGEventContext& context);
void SamplerRule(const XSI::CString& scriptName, XSI::Parameter& parameter, XSI::PPGEventContext& context);
void FilterRule(const XSI::CString& scriptName, XSI::Parameter& parameter, XSI::PPGEventContext& context);
void AcceleratorRule(const XSI::CString& scriptName, XSI::Parameter& parameter, XSI::PPGEventContext& context);

}  // namespace ostrake
