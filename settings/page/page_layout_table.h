#pragma once
#include <span>

// The settings page as tables: one table of layout steps per tab, carried out top to bottom.
namespace ostrake {

// CameraList: a list control of the scene's cameras, whose items are made as the page is laid
// out (and again as it opens), not taken from the table.
enum class LayoutStepKind { Group, EndGroup, Row, EndRow, Item, EnumControl, CameraList, Button, Spacer, StaticText };

// One item of a list control: its label and the value it stores.
struct ListChoice {
    const char* label;
    int value;
};

struct LayoutStep {
    LayoutStepKind kind;
    const char* name = "";         // the parameter's or button's script name
    const char* label = "";        // a control's, button's or group's label; a static text
    const char* controlType = "";  // as the layout operation takes it (may be an attribute name)
    std::span<const ListChoice> choices = {};
    int labelPercentage = 0;  // 0: not set
    int widthPercentage = 0;  // 0: not set
    const char* fileFilter = nullptr;
    bool opensExistingFile = false;  // a file browser that opens a file that must exist
    int width = 0, height = 0;       // spacers

    constexpr LayoutStep LabelPercentage(int percentage) const {
        LayoutStep step = *this;
        step.labelPercentage = percentage;
        return step;
    }
    constexpr LayoutStep WidthPercentage(int percentage) const {
        LayoutStep step = *this;
        step.widthPercentage = percentage;
        return step;
    }
    constexpr LayoutStep FileFilter(const char* filter) const {
        LayoutStep step = *this;
        step.fileFilter = filter;
        return step;
    }
    constexpr LayoutStep OpensExistingFile() const {
        LayoutStep step = *this;
        step.opensExistingFile = true;
        return step;
    }
};

struct LayoutTab {
    const char* name;
    std::span<const LayoutStep> steps;
};

// The five tabs of the settings page, in order.
std::span<const LayoutTab> SettingsPageTabs();

}  // namespace ostrake
