#pragma once
#include "xsi_siobject.h"

namespace XSI {

// What a plug-in's load entry fills in: its identity and the items it registers.
class PluginRegistrar : public SIObject {
public:
    PluginRegistrar() = default;
    PluginRegistrar(const CRef& ref);

    CStatus PutAuthor(const CString& author);
    CStatus PutEmail(const CString& email);
    CStatus PutURL(const CString& url);
    CStatus PutVersion(int major, int minor);
    CStatus RegisterProperty(const CString& name);
    CStatus RegisterMenu(int anchor, const CString& name, bool displayName = true, bool dynamic = true);
};

// Plug-in callbacks are exported with C linkage and found by the host's naming rule.
#define XSIPLUGINCALLBACK extern "C" __attribute__((visibility("default")))

}  // namespace XSI
