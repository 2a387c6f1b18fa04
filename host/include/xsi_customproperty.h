#pragma once
#include "xsi_parameter.h"
#include "xsi_ppglayout.h"
#include "xsi_siobject.h"

namespace XSI {

class Property : public SceneItem {
public:
    Property() = default;
    Property(const CRef& ref);

protected:
    Property(const CRef& ref, bool accepted) : SceneItem(ref, accepted) {}
};

class CustomProperty : public Property {
public:
    CustomProperty() = default;
    CustomProperty(const CRef& ref);

    // Long form: a numeric or boolean parameter with its hard and suggested ranges (empty
    // values for none). A default outside the range is kept as given.
    CStatus AddParameter(const CString& scriptName, CValue::DataType type, int capabilities,
                         const CString& name, const CString& description, const CValue& defaultValue,
                         const CValue& minimum, const CValue& maximum, const CValue& suggestedMinimum,
                         const CValue& suggestedMaximum, Parameter& out);
    // Short form: a default and no range.
    CStatus AddParameter(const CString& scriptName, CValue::DataType type, int capabilities,
                         const CString& name, const CString& description, const CValue& defaultValue,
                         Parameter& out);
    // The layout the property's page was last laid out with; invalid before its page first
    // opened.
    PPGLayout GetPPGLayout() const;
};

}  // namespace XSI
