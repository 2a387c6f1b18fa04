/*
 * Builds the settings page from tables: each tab's steps are carried out in order, each adding a
 * control, opening or closing a group or row, or adding space or text. The order matters, because
 * a group or row takes in what is added until its end step. Apply picks the layout call for a
 * step, and Settle then puts the step's optional attributes on the new item.
 */
#include "settings/page/page_layout.h"

#include "settings/page/camera_choices.h"
#include "settings/page/page_layout_table.h"
#include "xsi_context.h"
#include "xsi_ppglayout.h"

namespace ostrake {
namespace {

XSI::CValueArray ChoiceValues(std::span<const ListChoice> choices) {
    XSI::CValueArray values;
    // Each choice takes two places, its label and then its value.
    values.reserve(2 * choices.size());
    for (const ListChoice& choice : choices) {
        values.emplace_back(choice.label);
        values.emplace_back(choice.value);
    }
    return values;
}

// File and folder controls take their settings on the item fetched by name.
bool IsBrowser(const LayoutStep& step) {
    // As a string_view the type is compared by its characters; comparing plain pointers could miss
    // equal text.
    const std::string_view type = step.controlType;
    return type == XSI::siControlFilePath || type == XSI::siControlFolder;
}

void Settle(XSI::PPGItem item, const LayoutStep& step) {
    if (step.opensExistingFile) {
        item.PutAttribute(XSI::siUIOpenFile, 1);
        item.PutAttribute(XSI::siUIFileMustExist, 1);
        item.PutAttribute(XSI::siControlFilePath, true);
    }
    if (step.fileFilter) item.PutAttribute(XSI::siUIFileFilter, step.fileFilter);
    // A percentage of 0 means that the step sets none, so the host's own width stays.
    if (step.labelPercentage) item.PutLabelPercentage(step.labelPercentage);
    if (step.widthPercentage) item.PutWidthPercentage(step.widthPercentage);
}

// Statuses are not examined: the host makes of each step what it can.
void Apply(XSI::PPGLayout& layout, const LayoutStep& step) {
    switch (step.kind) {
        case LayoutStepKind::Group: Settle(layout.AddGroup(step.label, true, 0), step); break;
        case LayoutStepKind::EndGroup: layout.EndGroup(); break;
        case LayoutStepKind::Row: layout.AddRow(); break;
        case LayoutStepKind::EndRow: layout.EndRow(); break;
        case LayoutStepKind::Item: {
            XSI::PPGItem item = layout.AddItem(step.name, step.label, step.controlType);
            Settle(IsBrowser(step) ? layout.GetItem(step.name) : item, step);
            break;
        }
        case LayoutStepKind::EnumControl:
            Settle(layout.AddEnumControl(step.name, ChoiceValues(step.choices), step.label, step.controlType), step);
            break;
        // Unlike the fixed choices of the tables, the cameras are read from the scene each time
        // the page is laid out.
        case LayoutStepKind::CameraList:
            Settle(layout.AddEnumControl(step.name, CameraChoices(), step.label, step.controlType), step);
            break;
        case LayoutStepKind::Button: layout.AddButton(step.name, step.label); break;
        case LayoutStepKind::Spacer: layout.AddSpacer(step.width, step.height); break;
        case LayoutStepKind::StaticText: layout.AddStaticText(step.label, 0, 0); break;
    }
}

}  // namespace

XSI::CStatus DefineSettingsLayout(XSI::CRef& context) {
    XSI::PPGLayout layout(XSI::Context(context).GetSource());
    // The steps only add, so without this a second layout would come on top of the first.
    layout.Clear();
    for (const LayoutTab& tab : SettingsPageTabs()) {
        layout.AddTab(tab.name);
        for (const LayoutStep& step : tab.steps) Apply(layout, step);
    }
    return XSI::CStatus::OK;
}

}  // namespace ostrake
