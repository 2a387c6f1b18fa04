#pragma once
#include "xsi_siobject.h"

namespace XSI {

enum siCapabilities {
    siReadOnly = 1,
    siPersistable = 4,
    siNotInspectable = 8,
    siSilent = 16,
    siNotPersistable = 32,
    siTexturable = 64,
    siAnimatable = 2048,
};

class Parameter : public ProjectItem {
public:
    Parameter() = default;
    Parameter(const CRef& ref);

    CString GetScriptName() const { return GetName(); }
    CValue GetValue(double time = kCurrentTimeMarker) const;
    // Sets the value (the whole animation is replaced by a constant), converted to the
    // parameter's type; fails when the value does not convert.
    CStatus PutValue(const CValue& value, double time = kCurrentTimeMarker);
    CValue::DataType GetValueType() const;
    int GetCapabilities() const;
    CStatus PutCapabilityFlag(int flag, bool on);
    CValue GetMin() const;
    CValue GetMax() const;
    CValue GetSuggestedMin() const;
    CValue GetSuggestedMax() const;
    CValue GetDefault() const;
};

}  // namespace XSI
