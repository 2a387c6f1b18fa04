/*
 * Builds a property page as one flat list of items on a layout node. Tabs, groups and rows are
 * entries in that list, so the order of the calls alone expresses the nesting. The adding methods
 * create an entry with NewItem and store it with Append, which returns a handle made of the
 * layout's reference and an index. The handle's setters look the entry up again on every call.
 */
#include "xsi_ppglayout.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;
namespace {

// Null when the reference does not resolve or names a node of another class, which the callers
// turn into InvalidArgument or an invalid item.
std::vector<LayoutItem>* ItemsOf(const CRef& layout) {
    Node* node = Resolve(layout);
    return node && node->cls == NodeClass::Layout ? &node->layout : nullptr;
}

LayoutItem* ItemAt(const CRef& layout, int index) {
    std::vector<LayoutItem>* items = ItemsOf(layout);
    // Handles can outlive the entries they were made for, as Clear empties the list, so the index
    // is checked on each use.
    if (!items || index < 0 || index >= static_cast<int>(items->size())) return nullptr;
    return &(*items)[static_cast<size_t>(index)];
}

}  // namespace

bool PPGItem::IsValid() const { return ItemAt(layout_, index_) != nullptr; }

CStatus PPGItem::PutLabelPercentage(int percentage) {
    LayoutItem* item = ItemAt(layout_, index_);
    if (!item) return CStatus::InvalidArgument;
    item->labelPercentage = percentage;
    return CStatus::OK;
}

CStatus PPGItem::PutWidthPercentage(int percentage) {
    LayoutItem* item = ItemAt(layout_, index_);
    if (!item) return CStatus::InvalidArgument;
    item->widthPercentage = percentage;
    return CStatus::OK;
}

CStatus PPGItem::PutAttribute(const CString& name, const CValue& value) {
    LayoutItem* item = ItemAt(layout_, index_);
    if (!item) return CStatus::InvalidArgument;
    for (LayoutAttribute& attribute : item->attributes) {
        // A known name has its value replaced in place, so repeated calls do not pile up entries
        // of the same name.
        if (attribute.name == name.Str()) {
            attribute.value = value;
            return CStatus::OK;
        }
    }
    item->attributes.push_back({name.Str(), value});
    return CStatus::OK;
}

CStatus PPGItem::PutUIItems(const CValueArray& items) {
    LayoutItem* item = ItemAt(layout_, index_);
    // Only entries made by AddEnumControl accept a list of choices; for others the call fails and
    // changes nothing.
    if (!item || item->kind != LayoutItemKind::EnumControl) return CStatus::InvalidArgument;
    item->enumItems = items;
    return CStatus::OK;
}

PPGLayout::PPGLayout(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::Layout})) {}

namespace {

PPGItem Append(const CRef& layout, LayoutItem item) {
    std::vector<LayoutItem>* items = ItemsOf(layout);
    if (!items) return PPGItem();
    items->push_back(std::move(item));
    // An index is handed out because push_back may move the entries, which would leave a pointer
    // dangling. The first entry gets index 0.
    return PPGItem(layout, static_cast<int>(items->size()) - 1);
}

LayoutItem NewItem(LayoutItemKind kind, const CString& name, const CString& label) {
    LayoutItem item;
    item.kind = kind;
    item.name = name.Str();
    item.label = label.Str();
    return item;
}

CStatus AppendMark(const CRef& layout, LayoutItemKind kind) {
    // The marks have no name or label and their handle is dropped. Its validity tells whether
    // Append found the layout.
    return Append(layout, NewItem(kind, "", "")).IsValid() ? CStatus::OK : CStatus::InvalidArgument;
}

}  // namespace

// Handles given out earlier become invalid, but once the list grows again an old handle with index
// 0 refers to the new first entry.
CStatus PPGLayout::Clear() {
    std::vector<LayoutItem>* items = ItemsOf(ref_);
    if (!items) return CStatus::InvalidArgument;
    items->clear();
    return CStatus::OK;
}

// The caption is stored as the label and the name stays empty, so GetItem does not find a tab by
// its caption. Groups and static texts work the same way.
PPGItem PPGLayout::AddTab(const CString& name) { return Append(ref_, NewItem(LayoutItemKind::Tab, "", name)); }

PPGItem PPGLayout::AddGroup(const CString& label, bool border, int width) {
    LayoutItem group = NewItem(LayoutItemKind::Group, "", label);
    group.border = border;
    group.width = width;
    return Append(ref_, std::move(group));
}

// Nothing here matches an end mark to an open group or row, so the caller has to keep them
// balanced.
CStatus PPGLayout::EndGroup() { return AppendMark(ref_, LayoutItemKind::EndGroup); }
CStatus PPGLayout::AddRow() { return AppendMark(ref_, LayoutItemKind::Row); }
CStatus PPGLayout::EndRow() { return AppendMark(ref_, LayoutItemKind::EndRow); }

// The script name becomes the entry's name, by which GetItem can find it later.
PPGItem PPGLayout::AddItem(const CString& scriptName, const CString& label, const CString& controlType) {
    LayoutItem control = NewItem(LayoutItemKind::Item, scriptName, label);
    control.controlType = controlType.Str();
    return Append(ref_, std::move(control));
}

PPGItem PPGLayout::AddEnumControl(const CString& scriptName, const CValueArray& items, const CString& label,
                                  const CString& controlType) {
    LayoutItem control = NewItem(LayoutItemKind::EnumControl, scriptName, label);
    control.controlType = controlType.Str();
    // This is the list that PutUIItems replaces when the choices change afterwards.
    control.enumItems = items;
    return Append(ref_, std::move(control));
}

PPGItem PPGLayout::AddButton(const CString& scriptName, const CString& label) {
    return Append(ref_, NewItem(LayoutItemKind::Button, scriptName, label));
}

PPGItem PPGLayout::AddSpacer(int width, int height) {
    LayoutItem spacer = NewItem(LayoutItemKind::Spacer, "", "");
    spacer.width = width;
    spacer.height = height;
    return Append(ref_, std::move(spacer));
}

PPGItem PPGLayout::AddStaticText(const CString& text, int width, int height) {
    LayoutItem staticText = NewItem(LayoutItemKind::StaticText, "", text);
    staticText.width = width;
    staticText.height = height;
    return Append(ref_, std::move(staticText));
}

PPGItem PPGLayout::GetItem(const CString& name) const {
    const std::vector<LayoutItem>* items = ItemsOf(ref_);
    // Tabs, groups, spacers and marks have empty names, so an empty search would otherwise return
    // the first of them.
    if (!items || name.Str().empty()) return PPGItem();
    for (size_t index = 0; index < items->size(); ++index) {
        // The first match wins: if a script name was added under two tabs, only the earlier entry
        // can be reached this way.
        if ((*items)[index].name == name.Str()) return PPGItem(ref_, static_cast<int>(index));
    }
    return PPGItem();
}

}  // namespace XSI
