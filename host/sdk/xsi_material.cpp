/*
 * Finds the objects that use a material, its shaders and the UVs of the object it was reached
 * through. The lookup of users is an index stored on the document and shared by its materials,
 * while the current UVs depend on the user given to the constructor.
 */
#include "xsi_material.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;

Material::Material(const CRef& ref) : Property(ref, IsOfClass(ref, {NodeClass::Material})) {}

Material::Material(const CRef& ref, const CRef& user) : Material(ref) {
    if (IsValid()) user_ = user;
}

CRefArray Material::GetUsedBy() const {
    CRefArray users;
    const Document* document = DocumentOf(ref_);
    if (!document || !IsValid()) return users;
    // One walk over the document finds the users of every material, so that asking each
    // material of a large scene costs no walk of its own.
    Document::MaterialUsers& index = document->materialUsers;
    // The index is rebuilt when the node count or the change counter differs. Code that assigns a
    // material to an existing node must therefore change materialChanges, or old users are
    // returned.
    if (index.nodes != document->nodes.size() || index.changes != document->materialChanges || index.nodes == 0) {
        index.byMaterial.clear();
        for (ObjectId id = 0; id < document->nodes.size(); ++id) {
            const Node& node = document->At(id);
            if (IsObjectClass(node.cls) && node.material != kNoObject) index.byMaterial[node.material].push_back(id);
        }
        index.nodes = document->nodes.size();
        index.changes = document->materialChanges;
    }
    const auto found = index.byMaterial.find(ref_.ObjectId());
    if (found == index.byMaterial.end()) return users;
    for (ObjectId id : found->second) {
        // The index also lists dead nodes, so liveness is tested on each query and a deletion
        // needs no rebuild.
        if (document->At(id).alive) users.Add(document->Ref(id));
    }
    return users;
}

CRefArray Material::GetShaders() const {
    const Node* node = Resolve(ref_);
    if (!node) return CRefArray();
    return RefsOf(*DocumentOf(ref_), node->shaders);
}

ClusterProperty Material::GetCurrentUV() const {
    const Node* user = Resolve(user_);
    if (!IsValid() || !user || user->primitive == kNoObject) return ClusterProperty();
    // The UVs belong to the user's primitive, not to the user itself.
    const CRef primitive(user_.DocumentId(), user->primitive);
    const Node* node = Resolve(primitive);
    if (!node || !node->mesh || node->mesh->nodeUVs.empty()) return ClusterProperty();
    return ClusterProperty(primitive, node->mesh);
}

}  // namespace XSI
