#pragma once
#include "../standin.h"
#include <optional>
#include <string>
#include <vector>

#include "xsi_value.h"

// The items of a property page's layout as PPGLayout records them, in the order added.
namespace XSI::host {

enum class LayoutItemKind { Tab, Group, EndGroup, Row, EndRow, Item, EnumControl, Button, Spacer, StaticText };

struct LayoutAttribute {
    std::string name;
    CValue value;
};

struct LayoutItem {
    LayoutItemKind kind = LayoutItemKind::Item;
    std::string name;         // the script name of a control or button
    std::string label;        // a control's or button's label, a tab's name, a group's label, a static text
    std::string controlType;  // as given to AddItem or AddEnumControl
    CValueArray enumItems;    // label, value, label, value, ...
    bool border = true;       // groups
    int width = 0, height = 0;  // groups (width), spacers and static texts
    std::optional<int> labelPercentage, widthPercentage;
    std::vector<LayoutAttribute> attributes;  // in the order put
};

}  // namespace XSI::host
