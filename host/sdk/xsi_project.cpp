/*
 * Gives access to a document's scene, project and library nodes. The constructors hand the base
 * class a test of the node's class, and the getters look the document or node up again on each
 * call, then wrap the stored ids in new references. A reference that does not resolve gives a
 * default-constructed object or an empty array.
 */
#include "xsi_project.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;

Scene::Scene(const CRef& ref) : ProjectItem(ref, IsOfClass(ref, {NodeClass::Scene})) {}

Model Scene::GetRoot() const {
    const Document* document = DocumentOf(ref_);
    if (!document || !IsValid()) return Model();
    return Model(document->Ref(document->root));
}

Library::Library(const CRef& ref) : ProjectItem(ref, IsOfClass(ref, {NodeClass::Library})) {}

CRefArray Library::GetItems() const {
    const Node* node = Resolve(ref_);
    if (!node) return CRefArray();
    // DocumentOf is dereferenced untested because the node was just resolved from the same
    // reference.
    return RefsOf(*DocumentOf(ref_), node->children);
}

Library Scene::GetActiveMaterialLibrary() const {
    const Document* document = DocumentOf(ref_);
    if (!document || !IsValid()) return Library();
    return Library(document->Ref(document->materialLibrary));
}

ProjectItem Scene::GetActivePass() const {
    const Document* document = DocumentOf(ref_);
    // activePass may be kNoObject, so it is tested before Ref turns it into a reference.
    if (!document || !IsValid() || document->activePass == kNoObject) return ProjectItem();
    return ProjectItem(document->Ref(document->activePass));
}

CRefArray Scene::GetExternalFiles() const {
    const Document* document = DocumentOf(ref_);
    if (!document || !IsValid()) return CRefArray();
    return RefsOf(*document, document->externalFiles);
}

Project::Project(const CRef& ref) : ProjectItem(ref, IsOfClass(ref, {NodeClass::Project})) {}

CRefArray Project::GetProperties() const {
    const Node* node = Resolve(ref_);
    if (!node) return CRefArray();
    return RefsOf(*DocumentOf(ref_), node->properties);
}

Scene Project::GetActiveScene() const {
    const Document* document = DocumentOf(ref_);
    if (!document || !IsValid() || document->scene == kNoObject) return Scene();
    return Scene(document->Ref(document->scene));
}

}  // namespace XSI
