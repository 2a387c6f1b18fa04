#include "settings/visibility_rules.h"

namespace ostrake {

// The rules arrive with the page layout; until then they leave the page as it is.
void ImageFormatRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext&) {}
void IntegratorRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext&) {}
void SamplerRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext&) {}
void FilterRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext&) {}
void AcceleratorRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext&) {}

}  // namespace ostrake
