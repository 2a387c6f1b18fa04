/*
 * Walks the object tree of a document and reads an object's primitive and a model's kind and
 * master. The search goes through child ids depth first and collects references to live nodes that
 * match, so the caller gets a snapshot and not a live list. Model narrows the class test that
 * X3DObject makes.
 */
#include "xsi_x3dobject.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;
namespace {

bool Matches(const Node& node, const CString& name, const CString& type) {
    // An empty filter matches everything; otherwise the comparison is exact, with case and without
    // wildcards.
    return (name.IsEmpty() || node.name == name.Str()) && (type.IsEmpty() || node.type == type.Str());
}

void CollectChildren(const Document& document, const Node& node, const CString& name, const CString& type,
                     bool recursive, CRefArray& found) {
    for (ObjectId id : node.children) {
        const Node& child = document.At(id);
        // Skipping a dead child also skips everything below it.
        if (!child.alive) continue;
        if (Matches(child, name, type)) found.Add(document.Ref(id));
        // The descent does not depend on the match, so a fitting grandchild is found under a child
        // that does not fit. A parent comes before its descendants.
        if (recursive) CollectChildren(document, child, name, type, recursive, found);
    }
}

}  // namespace

X3DObject::X3DObject(const CRef& ref) : SceneItem(ref, IsOfClass(ref, {NodeClass::Model, NodeClass::Object})) {}

CRefArray X3DObject::GetChildren() const {
    const Node* node = Resolve(ref_);
    if (!node) return CRefArray();
    return RefsOf(*DocumentOf(ref_), node->children);
}

CRefArray X3DObject::FindChildren(const CString& name, const CString& type, const CStringArray& /*families*/,
                                  bool recursive) const {
    CRefArray found;
    const Node* node = Resolve(ref_);
    if (node) CollectChildren(*DocumentOf(ref_), *node, name, type, recursive, found);
    return found;
}

Primitive X3DObject::GetActivePrimitive() const {
    const Node* node = Resolve(ref_);
    if (!node || node->primitive == kNoObject) return Primitive();
    return Primitive(CRef(ref_.DocumentId(), node->primitive));
}

Model::Model(const CRef& ref) : X3DObject(ref, IsOfClass(ref, {NodeClass::Model})) {}

siModelKind Model::GetModelKind() const {
    const Node* node = Resolve(ref_);
    return node ? static_cast<siModelKind>(node->modelKind) : siModelKind_Regular;
}

Model Model::GetInstanceMaster() const {
    const Node* node = Resolve(ref_);
    // A model without a master gives a default Model.
    if (!node || node->master == kNoObject) return Model();
    return Model(CRef(ref_.DocumentId(), node->master));
}

}  // namespace XSI
