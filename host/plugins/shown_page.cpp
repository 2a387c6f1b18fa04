/*
 * Turns the flat layout of a property page into a tree of tabs, groups, rows and controls, and
 * reads the lists of its list controls. ShownPage feeds the layout entries in order to
 * PageBuilder, which keeps a stack of open containers and adds each element to the innermost. The
 * layout comes from PageLayoutOf, so the page must have been opened once.
 */
#include "plugins/shown_page.h"

#include "document/node_access.h"
#include "plugins/property_pages.h"
#include "xsi_siobject.h"
#include "xsi_parameter.h"

namespace XSI::host {
namespace {

// The parameter that a control shows, or an invalid handle when the page leaves it out.
Parameter ShownParameter(const ProjectItem& property, const LayoutItem& item) {
    Parameter parameter = property.GetParameter(CString(item.name));
    if (!parameter.IsValid() || (parameter.GetCapabilities() & siNotInspectable) != 0) return Parameter();
    return parameter;
}

std::string ControlLabel(const LayoutItem& item, const Parameter& parameter) {
    if (!item.label.empty()) return item.label;
    const Node* node = Resolve(parameter.GetRef());
    if (node && !node->param.displayName.empty()) return node->param.displayName;
    return item.name;
}

// Builds the tree with a stack of the open tab, groups and rows.
class PageBuilder {
public:
    explicit PageBuilder(const ProjectItem& property) : property_(property) {}

    void Add(const LayoutItem& item) {
        switch (item.kind) {
            case LayoutItemKind::Tab:
                tabs_.push_back(Element(item, item.label));
                // Starting a tab ends every open group and row. The stack must be replaced,
                // because growing tabs_ can move the earlier tabs and leave old pointers dangling.
                open_ = {&tabs_.back()};
                return;
            case LayoutItemKind::Group: Open(item); return;
            case LayoutItemKind::Row: Open(item); return;
            case LayoutItemKind::EndGroup: CloseGroup(); return;
            case LayoutItemKind::EndRow:
                // Closes a row only when it is innermost; the first stack entry is the tab and is
                // never popped.
                if (open_.size() > 1 && open_.back()->item.kind == LayoutItemKind::Row) open_.pop_back();
                return;
            case LayoutItemKind::Item:
            case LayoutItemKind::EnumControl: {
                Parameter parameter = ShownParameter(property_, item);
                // A hidden control is dropped, but the group or row around it stays, even if
                // empty.
                if (!parameter.IsValid()) return;
                PageElement control = Element(item, ControlLabel(item, parameter));
                control.parameter = parameter.GetRef();
                Top().children.push_back(std::move(control));
                return;
            }
            case LayoutItemKind::Button:
            case LayoutItemKind::Spacer:
            case LayoutItemKind::StaticText: Top().children.push_back(Element(item, item.label)); return;
        }
    }

    // Moves the tabs out, so it is the last call on a builder.
    std::vector<PageElement> Take() { return std::move(tabs_); }

private:
    static PageElement Element(const LayoutItem& item, std::string label) {
        PageElement element;
        element.item = item;
        element.label = std::move(label);
        return element;
    }

    // Makes the unnamed tab on demand, so a layout that starts with a tab gets no empty one before
    // it.
    PageElement& Top() {
        if (open_.empty()) {
            LayoutItem unnamed;
            unnamed.kind = LayoutItemKind::Tab;
            tabs_.push_back(Element(unnamed, ""));
            open_ = {&tabs_.back()};
        }
        return *open_.back();
    }

    // A parent's earlier children are never open, so the pointers kept stay valid.
    void Open(const LayoutItem& item) {
        PageElement& parent = Top();
        parent.children.push_back(Element(item, item.label));
        open_.push_back(&parent.children.back());
    }

    void CloseGroup() {
        // Searches from the innermost entry outward. With tab, group and row open, depth 3 is the
        // row and depth 2 the group, so resizing to 1 leaves the tab.
        for (size_t depth = open_.size(); depth > 1; --depth) {
            if (open_[depth - 1]->item.kind == LayoutItemKind::Group) {
                open_.resize(depth - 1);
                return;
            }
        }
    }

    // Only a reference: the property must outlive the builder.
    const ProjectItem& property_;
    std::vector<PageElement> tabs_;
    std::vector<PageElement*> open_;
};

}  // namespace

std::vector<PageElement> ShownPage(const CRef& property) {
    const Node* layout = Resolve(PageLayoutOf(property));
    if (!layout) return {};
    const ProjectItem settings(property);
    PageBuilder builder(settings);
    for (const LayoutItem& item : layout->layout) builder.Add(item);
    return builder.Take();
}

std::optional<std::string> ChosenItemLabel(const PageElement& control) {
    if (control.item.kind != LayoutItemKind::EnumControl) return std::nullopt;
    const CValue value = Parameter(control.parameter).GetValue();
    const CValueArray& items = control.item.enumItems;
    // The list alternates label and value, and a last label without a value is skipped. With
    // "Low", 0, "High", 1 and a parameter holding 1, the pair at 0 fails and the pair at 2 gives
    // "High".
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        // A list of a string parameter holds names, of a number parameter numbers.
        const bool same = items[i + 1].GetType() == CValue::siString
                              ? items[i + 1].GetAsText().Str() == value.GetAsText().Str()
                              : static_cast<int>(items[i + 1]) == static_cast<int>(value);
        if (same) return items[i].GetAsText().Str();
    }
    return std::nullopt;
}

std::map<std::string, std::vector<ListItem>> PageLists(const CRef& property) {
    std::map<std::string, std::vector<ListItem>> lists;
    const Node* layout = Resolve(PageLayoutOf(property));
    if (!layout) return lists;
    for (const LayoutItem& item : layout->layout) {
        // Only the first list for a name is kept. The parameter itself is not looked up, so lists
        // of hidden controls are included.
        if (item.kind != LayoutItemKind::EnumControl || lists.contains(item.name)) continue;
        std::vector<ListItem>& items = lists[item.name];
        for (size_t i = 0; i + 1 < item.enumItems.size(); i += 2) {
            // The layout stores the label first, ListItem the value first, hence the swapped
            // indices.
            items.push_back({item.enumItems[i + 1].GetAsText().Str(), item.enumItems[i].GetAsText().Str()});
        }
    }
    return lists;
}

}  // namespace XSI::host
