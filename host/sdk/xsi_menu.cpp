/*
 * Keeps menu items as child nodes of a menu node in the document. AddCallbackItem creates the
 * node, stores the callback in an attribute and links it to the menu, and GetItems and GetCallback
 * read these back.
 */
#include "xsi_menu.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;

MenuItem::MenuItem(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::MenuItem})) {}

CString MenuItem::GetCallback() const {
    const Node* node = Resolve(ref_);
    if (!node) return CString();
    for (const ContextAttribute& attribute : node->attributes) {
        // The name has to match the one AddCallbackItem writes. The first match wins, and an item
        // without one gives an empty string.
        if (attribute.name == "Callback") return attribute.value.GetAsText();
    }
    return CString();
}

Menu::Menu(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::Menu})) {}

CStatus Menu::AddCallbackItem(const CString& label, const CString& callback, MenuItem& item) {
    Document* document = DocumentOf(ref_);
    if (!IsValid() || !document) return CStatus::InvalidArgument;
    ObjectId id = document->Add(NodeClass::MenuItem, label.Str(), "MenuItem", ref_.ObjectId());
    document->At(id).attributes.push_back({"Callback", CValue(callback)});
    // GetItems reads this list, so items come back in the order they were added.
    document->At(ref_.ObjectId()).children.push_back(id);
    item = MenuItem(document->Ref(id));
    return CStatus::OK;
}

CRefArray Menu::GetItems() const {
    const Node* node = Resolve(ref_);
    if (!node) return CRefArray();
    return RefsOf(*DocumentOf(ref_), node->children);
}

}  // namespace XSI
