/*
 * Reads a file reference's path from its node's name and its file type from the node's type, with
 * empty strings when the handle does not resolve.
 */
#include "xsi_filereference.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;

FileReference::FileReference(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::FileReference})) {}

CString FileReference::GetResolvedPath() const {
    const Node* node = Resolve(ref_);
    return node ? CString(node->name) : CString();
}

CString FileReference::GetFileType() const {
    const Node* node = Resolve(ref_);
    return node ? CString(node->type) : CString();
}

}  // namespace XSI
