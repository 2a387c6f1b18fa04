#pragma once
#include "xsi_siobject.h"

namespace XSI {

// What the host hands to a plug-in callback: the object it is about and named attributes.
class Context : public SIObject {
public:
    Context() = default;
    Context(const CRef& ref);

    CRef GetSource() const;
    CValue GetAttribute(const CString& name) const;
    CStatus PutAttribute(const CString& name, const CValue& value);
};

class PPGEventContext : public Context {
public:
    enum PPGEvent {
        siOnInit = 1,
        siOnClosed = 2,
        siParameterChange = 3,
        siButtonClicked = 4,
        siTabChange = 5,
    };

    PPGEventContext() = default;
    PPGEventContext(const CRef& ref) : Context(ref) {}

    PPGEvent GetEventID() const;
};

}  // namespace XSI
