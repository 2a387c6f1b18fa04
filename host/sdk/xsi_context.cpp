/*
 * Carries what a callback is told and what it hands back: the source object, named attributes and
 * the event of a property page. Everything lives in the context's node, so handles to the same
 * node see each other's changes.
 */
#include "xsi_context.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;

Context::Context(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::Context})) {}

CRef Context::GetSource() const {
    const Node* node = Resolve(ref_);
    if (!node || node->source == kNoObject) return CRef();
    // The source can belong to another document than the context, so its document is stored beside
    // its id.
    return CRef(node->sourceDocument, node->source);
}

CValue Context::GetAttribute(const CString& name) const {
    const Node* node = Resolve(ref_);
    if (!node) return CValue();
    for (const ContextAttribute& attribute : node->attributes) {
        if (attribute.name == name.Str()) return attribute.value;
    }
    return CValue();
}

CStatus Context::PutAttribute(const CString& name, const CValue& value) {
    Node* node = Resolve(ref_);
    if (!node) return CStatus::InvalidArgument;
    // An existing name is overwritten, which keeps names unique for the first-match search in
    // GetAttribute.
    for (ContextAttribute& attribute : node->attributes) {
        if (attribute.name == name.Str()) {
            attribute.value = value;
            return CStatus::OK;
        }
    }
    node->attributes.push_back({name.Str(), value});
    return CStatus::OK;
}

PPGEventContext::PPGEvent PPGEventContext::GetEventID() const {
    const Node* node = Resolve(ref_);
    return static_cast<PPGEvent>(node ? node->eventId : 0);
}

}  // namespace XSI
