/*
 * Reads and writes the value, limits and capability flags of a parameter node in the document.
 * Reading follows the time given, whereas writing replaces the whole animation with one constant.
 * When the reference does not resolve, getters return an empty value or zero and setters return
 * InvalidArgument.
 */
#include "xsi_parameter.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;

Parameter::Parameter(const CRef& ref) : ProjectItem(ref, IsOfClass(ref, {NodeClass::Parameter})) {}

CValue Parameter::GetValue(double time) const {
    const Node* node = Resolve(ref_);
    if (!node) return CValue();
    const Document& document = *DocumentOf(ref_);
    return node->param.value.At(document.ResolveTime(time), node->param.dataType);
}

CStatus Parameter::PutValue(const CValue& value, double /*time*/) {
    Node* node = Resolve(ref_);
    if (!node) return CStatus::InvalidArgument;
    // A parameter with an empty data type is untyped and takes the value as it comes.
    CValue converted = node->param.dataType == CValue::siEmpty ? value : value.ChangeType(node->param.dataType);
    // An empty result from a value that was not empty means the conversion failed. Nothing has
    // been stored by then, so the old value and its keys remain.
    if (converted.IsEmpty() && !value.IsEmpty()) return CStatus::InvalidArgument;
    node->param.value.constant = converted;
    node->param.value.keys.clear();
    return CStatus::OK;
}

CValue::DataType Parameter::GetValueType() const {
    const Node* node = Resolve(ref_);
    return node ? node->param.dataType : CValue::siEmpty;
}

int Parameter::GetCapabilities() const {
    const Node* node = Resolve(ref_);
    return node ? node->param.capabilities : 0;
}

CStatus Parameter::PutCapabilityFlag(int flag, bool on) {
    Node* node = Resolve(ref_);
    if (!node) return CStatus::InvalidArgument;
    // The flag is a bit mask and the other bits are kept: with capabilities of 5, setting 2 gives
    // 7 and clearing 4 gives 1.
    if (on) node->param.capabilities |= flag;
    else node->param.capabilities &= ~flag;
    return CStatus::OK;
}

// PutValue does not compare against the limits, so a caller that needs a value in range has to
// check it.
CValue Parameter::GetMin() const {
    const Node* node = Resolve(ref_);
    return node ? node->param.minimum : CValue();
}

CValue Parameter::GetMax() const {
    const Node* node = Resolve(ref_);
    return node ? node->param.maximum : CValue();
}

CValue Parameter::GetSuggestedMin() const {
    const Node* node = Resolve(ref_);
    return node ? node->param.suggestedMinimum : CValue();
}

CValue Parameter::GetSuggestedMax() const {
    const Node* node = Resolve(ref_);
    return node ? node->param.suggestedMaximum : CValue();
}

CValue Parameter::GetDefault() const {
    const Node* node = Resolve(ref_);
    return node ? node->param.defaultValue : CValue();
}

}  // namespace XSI
