/*
 * Answers class questions about the node behind a handle, and turns stored node ids into handles
 * or finds a parameter's id by name. A handle that resolves to no node belongs to no class, so
 * callers can test one without resolving it first.
 */
#pragma once
#include "../standin.h"
// Small helpers the host's wrappers share to reach the nodes behind handles.
#include <initializer_list>

#include "document/document.h"

namespace XSI::host {

inline bool IsOfClass(const CRef& ref, std::initializer_list<NodeClass> classes) {
    const Node* node = Resolve(ref);
    if (!node) return false;
    for (NodeClass cls : classes) {
        if (node->cls == cls) return true;
    }
    return false;
}

inline bool IsObjectClass(NodeClass cls) { return cls == NodeClass::Model || cls == NodeClass::Object; }
inline bool IsPropertyClass(NodeClass cls) {
    return cls == NodeClass::Property || cls == NodeClass::CustomProperty || cls == NodeClass::Material;
}
inline bool IsSessionClass(NodeClass cls) {
    return cls == NodeClass::Context || cls == NodeClass::Layout || cls == NodeClass::Menu ||
           cls == NodeClass::MenuItem ||
           cls == NodeClass::PluginRegistrar;
}

// Ids of nodes no longer alive are skipped, so positions in the result need not match those in
// `ids`: {4, 7, 9} with 7 dead gives two handles, for 4 and 9.
inline CRefArray RefsOf(const Document& document, const std::vector<ObjectId>& ids) {
    CRefArray refs;
    for (ObjectId id : ids) {
        if (document.At(id).alive) refs.Add(document.Ref(id));
    }
    return refs;
}

// The parameter of that name among a node's parameters, or kNoObject.
inline ObjectId FindParameter(const Document& document, const Node& owner, const std::string& name) {
    for (ObjectId id : owner.parameters) {
        if (document.At(id).name == name) return id;
    }
    return kNoObject;
}

}  // namespace XSI::host
