#pragma once
#include "../standin.h"
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/page_layout.h"
#include "xsi_ref.h"

// A property page as the host shows it: the tabs of its last layout, each holding its groups,
// rows, controls, buttons, spacers and static texts in layout order.
namespace XSI::host {

struct PageElement {
    LayoutItem item;    // the layout entry it comes from: Tab, Group, Row, Item, EnumControl, ...
    std::string label;  // what the page shows: for a control, the layout's label, else the
                        // parameter's display name, else its script name
    CRef parameter;     // the parameter of a control
    std::vector<PageElement> children;  // of tabs, groups and rows

    bool IsControl() const { return item.kind == LayoutItemKind::Item || item.kind == LayoutItemKind::EnumControl; }
};

// The tabs of the property's page (none before its page first opened). A control is left out
// when its parameter is not inspectable (siNotInspectable) or the property has no parameter of
// that name. Items before the first tab go to a tab without a name. EndGroup closes the
// innermost open group (and a row left open inside it); an EndRow without an open row, or an
// EndGroup without an open group, changes nothing.
std::vector<PageElement> ShownPage(const CRef& property);

// For a list control: the label of the item whose value the parameter holds; none when no
// item has that value.
std::optional<std::string> ChosenItemLabel(const PageElement& control);

// One item of a list control: the value it stores, as text, and its label.
struct ListItem {
    std::string value;
    std::string label;
};
// The list controls of the property's last layout, shown or not, by parameter name: each
// parameter's items in the order of its first list (none before its page first opened).
std::map<std::string, std::vector<ListItem>> PageLists(const CRef& property);

}  // namespace XSI::host
