/*
 * Builds custom properties and their parameters. Both AddParameter forms end in one helper, which
 * refuses bad input before it creates a node, fills in the description, values and limits, and
 * only then lists the parameter under its owner.
 */
#include "xsi_customproperty.h"

#include "document/node_access.h"
#include "plugins/property_pages.h"

namespace XSI {
using namespace host;
namespace {

CStatus AddCustomParameter(const CRef& property, const CString& scriptName, CValue::DataType type,
                           int capabilities, const CString& name, const CString& description,
                           const CValue& defaultValue, const CValue* ranges, Parameter& out) {
    // Cleared before the checks, so a refused call returns an empty parameter and not the caller's
    // old one.
    out = Parameter();
    Document* document = DocumentOf(property);
    Node* owner = Resolve(property);
    if (!document || !owner || scriptName.IsEmpty()) return CStatus::InvalidArgument;
    // Script names are unique within a property: a second parameter of the same name fails and the
    // first stays as it was.
    if (FindParameter(*document, *owner, scriptName.Str()) != kNoObject) return CStatus::Fail;

    ObjectId ownerId = property.ObjectId();
    ObjectId id = document->Add(NodeClass::Parameter, scriptName.Str(), "Parameter", ownerId);
    Node& parameter = document->At(id);
    parameter.param.dataType = type;
    parameter.param.capabilities = capabilities;
    parameter.param.displayName = name.Str();
    parameter.param.description = description.Str();
    // The default is kept as given, also outside the range.
    CValue stored = defaultValue.IsEmpty() ? CValue() : defaultValue.ChangeType(type);
    // The current value starts out equal to the default. An empty default is stored empty and not
    // converted to the parameter's type.
    parameter.param.defaultValue = stored;
    parameter.param.value.constant = stored;
    // Null means that the caller gave no limits, and the node's own initial ones stay. Otherwise
    // the four entries must come in the order that is read here.
    if (ranges) {
        parameter.param.minimum = ranges[0];
        parameter.param.maximum = ranges[1];
        parameter.param.suggestedMinimum = ranges[2];
        parameter.param.suggestedMaximum = ranges[3];
    }
    // The owner is looked up again by its id, so this step does not rely on the `owner` pointer
    // taken before Add.
    document->At(ownerId).parameters.push_back(id);
    out = Parameter(document->Ref(id));
    return CStatus::OK;
}

}  // namespace

// The check is a lambda called on the spot because the base constructor needs its answer before
// this object has a body to run.
Property::Property(const CRef& ref) : SceneItem(ref, [&] {
    const Node* node = Resolve(ref);
    return node && IsPropertyClass(node->cls);
}()) {}

CustomProperty::CustomProperty(const CRef& ref) : Property(ref, IsOfClass(ref, {NodeClass::CustomProperty})) {}

CStatus CustomProperty::AddParameter(const CString& scriptName, CValue::DataType type, int capabilities,
                                     const CString& name, const CString& description, const CValue& defaultValue,
                                     const CValue& minimum, const CValue& maximum, const CValue& suggestedMinimum,
                                     const CValue& suggestedMaximum, Parameter& out) {
    const CValue ranges[4] = {minimum, maximum, suggestedMinimum, suggestedMaximum};
    return AddCustomParameter(ref_, scriptName, type, capabilities, name, description, defaultValue, ranges, out);
}

CStatus CustomProperty::AddParameter(const CString& scriptName, CValue::DataType type, int capabilities,
                                     const CString& name, const CString& description, const CValue& defaultValue,
                                     Parameter& out) {
    return AddCustomParameter(ref_, scriptName, type, capabilities, name, description, defaultValue, nullptr, out);
}

PPGLayout CustomProperty::GetPPGLayout() const { return PPGLayout(PageLayoutOf(ref_)); }

}  // namespace XSI
