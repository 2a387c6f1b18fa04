/*
 * Handles the settings page's events. Opening the page and changing a parameter both go through
 * DispatchParameter, which keeps the settings record in step with the page; the buttons then
 * export or render from that record. The handlers also leave the property in use, the preview flag
 * and the export time in the shared RunState.
 */
#include "settings/page/page_events.h"

#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "export/driver/export_driver.h"
#include "render/material_preview.h"
#include "render/renderer_launch.h"
#include "settings/page/animation_export.h"
#include "settings/page/camera_choices.h"
#include "settings/page/dispatch.h"
#include "xsi_context.h"
#include "xsi_customproperty.h"

namespace ostrake {
namespace {

void OpenPage(XSI::PPGEventContext& context) {
    RunState& state = State();
    XSI::CustomProperty property(context.GetSource());
    state.settingsProperty = property.GetRef();
    RefreshCameraChoices(property);
    context.PutAttribute("Refresh", true);
    state.settingsParameters = property.GetParameters();
    // Every parameter is dispatched once, so the record and the page's visibility match the
    // property before the user changes anything.
    for (const XSI::CRef& ref : state.settingsParameters) {
        XSI::Parameter parameter(ref);
        DispatchParameter(parameter.GetScriptName(), parameter, context);
    }
}

void ChangeParameter(XSI::PPGEventContext& context) {
    XSI::Parameter parameter(context.GetSource());
    State().settingsProperty = parameter.GetParent();
    XSI::CString name = parameter.GetScriptName();
    Log("Parameter Changed: " + name.Str());
    DispatchParameter(name, parameter, context);
}

void PressButton(XSI::PPGEventContext& context) {
    RunState& state = State();
    const std::string button = context.GetAttribute("Button").GetAsText().Str();
    // Cleared on each press, so that a preview's flag does not last into a later export; the two
    // preview buttons set it again before they render.
    state.previewMode = false;
    if (button == "bre_render") {
        RenderLoadedFile(Settings().blxs_file);
    } else if (button == "blpreview") {
        state.previewMode = true;
        RenderMaterialPreview(false);
    } else if (button == "bExportPrev") {
        state.previewMode = true;
        RenderMaterialPreview(true);
    } else if (button == "export_vel") {
        ExportScene(XSI::kCurrentTimeMarker);
    } else if (button == "render_vel") {
        ExportScene(XSI::kCurrentTimeMarker);
        LaunchRenderer();
    } else if (button == "export_ani") {
        ExportAnimation();
    } else if (button == "render_ani") {
        // ExportAnimation returns false when no frame reached the queue, and then the renderer is
        // not started.
        if (ExportAnimation()) LaunchRenderer();
    }
}

}  // namespace

XSI::CStatus HandlePageEvent(XSI::CRef& context) {
    // Set before the event is looked at, so even an event handled by no case resets it to the
    // current time.
    State().exportTime = XSI::kCurrentTimeMarker;
    XSI::PPGEventContext event(context);
    switch (event.GetEventID()) {
        case XSI::PPGEventContext::siOnInit: OpenPage(event); break;
        case XSI::PPGEventContext::siParameterChange: ChangeParameter(event); break;
        case XSI::PPGEventContext::siButtonClicked: PressButton(event); break;
        default: break;
    }
    return XSI::CStatus::OK;
}

}  // namespace ostrake
