/*
 * Implements the base classes for objects in a document: naming, parentage, and access to
 * parameters, properties and material. An object holds only a reference, and each call resolves it
 * to the node, so a change made through one object is seen by others with the same reference. The
 * derived constructors narrow which node classes they accept.
 */
#include "xsi_siobject.h"

#include "document/node_access.h"
#include "xsi_parameter.h"
#include "xsi_material.h"

namespace XSI {
using namespace host;

SIObject::SIObject(const CRef& ref) : ref_(ref) {}

CString SIObject::GetName() const {
    const Node* node = Resolve(ref_);
    return node ? CString(node->name) : CString();
}

CString SIObject::GetType() const {
    const Node* node = Resolve(ref_);
    return node ? CString(node->type) : CString();
}

CRef SIObject::GetParent() const {
    const Node* node = Resolve(ref_);
    if (!node || node->parent == kNoObject) return CRef();
    return CRef(ref_.DocumentId(), node->parent);
}

CStatus SIObject::PutName(const CString& name) {
    Node* node = Resolve(ref_);
    if (!node) return CStatus::InvalidArgument;
    // The name is stored as given, with no check that a sibling already has it.
    node->name = name.Str();
    return CStatus::OK;
}

CRefArray SIObject::GetNestedObjects() const {
    const Document* document = DocumentOf(ref_);
    const Node* node = Resolve(ref_);
    CRefArray nested;
    if (!node) return nested;
    auto add = [&](const std::vector<ObjectId>& ids) {
        for (ObjectId id : ids) {
            // The lists can still hold ids of objects that are no longer alive, so those are left
            // out. The result runs parameters, properties, children, then nested objects.
            if (document->At(id).alive) nested.Add(document->Ref(id));
        }
    };
    add(node->parameters);
    add(node->properties);
    add(node->children);
    add(node->nested);
    // A connected parameter reports the object at the other end last, so a walk over nested
    // objects can pass from a parameter into what drives it.
    if (node->cls == NodeClass::Parameter && node->param.connected != kNoObject) {
        nested.Add(document->Ref(node->param.connected));
    }
    return nested;
}

// Nodes of session classes are refused here, although SIObject can hold them.
ProjectItem::ProjectItem(const CRef& ref) : SIObject(ref, [&] {
    const Node* node = Resolve(ref);
    return node && !IsSessionClass(node->cls);
}()) {}

CValue ProjectItem::GetParameterValue(const CString& name, double time) const {
    return GetParameter(name).GetValue(time);
}

CStatus ProjectItem::PutParameterValue(const CString& name, const CValue& value, double time) {
    Parameter parameter = GetParameter(name);
    // The test lets an unknown name be reported as MemberNotFound; the getter above has no status
    // to return and reads from a default Parameter.
    if (!parameter.IsValid()) return CStatus::MemberNotFound;
    return parameter.PutValue(value, time);
}

CRefArray ProjectItem::GetParameters() const {
    const Node* node = Resolve(ref_);
    if (!node) return CRefArray();
    return RefsOf(*DocumentOf(ref_), node->parameters);
}

Parameter ProjectItem::GetParameter(const CString& name) const {
    const Node* node = Resolve(ref_);
    if (!node) return Parameter();
    const Document& document = *DocumentOf(ref_);
    ObjectId id = FindParameter(document, *node, name.Str());
    return id == kNoObject ? Parameter() : Parameter(document.Ref(id));
}

SceneItem::SceneItem(const CRef& ref) : ProjectItem(ref, [&] {
    const Node* node = Resolve(ref);
    // Both objects and properties count as scene items; X3DObject passes its own narrower test
    // instead.
    return node && (IsObjectClass(node->cls) || IsPropertyClass(node->cls));
}()) {}

CRefArray SceneItem::GetProperties() const {
    const Node* node = Resolve(ref_);
    if (!node) return CRefArray();
    return RefsOf(*DocumentOf(ref_), node->properties);
}

Material SceneItem::GetMaterial() const {
    const Node* node = Resolve(ref_);
    if (!node || node->material == kNoObject) return Material();
    return Material(CRef(ref_.DocumentId(), node->material), ref_);
}

}  // namespace XSI
