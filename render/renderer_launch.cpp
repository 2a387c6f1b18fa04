/*
 * Starts the external renderer, either on the last exported scene or on a given file. Both ways
 * build a RendererCommand, log its command line and hand it to RunProgram, which does not wait for
 * the renderer to finish.
 */
#include "render/renderer_launch.h"

#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "render/run_program.h"
#include "settings/record/export_settings.h"

namespace ostrake {

void LaunchRenderer() {
    const RunState& state = State();
    if (!state.sceneWritten) {
        Log(" Not data file exported, retry exporting scene, before render ", XSI::siErrorMsg);
        return;
    }
    // Any value of brmode other than 1 means the GUI.
    const bool console = Settings().brmode == 1;
    RendererCommand command = RendererCommandFor(console ? kConsoleRenderer : kGuiRenderer, state.sceneFilePath);
    // The console renderer takes the page's run settings; the GUI takes the file alone.
    if (console) command.options = RunSettingsOptions();
    Log(command.CommandLine());
    RunProgram(command);
}

void RenderLoadedFile(const XSI::CString& path) {
    const RendererCommand command = RendererCommandFor(kGuiRenderer, path.Str());
    LogDebug(command.CommandLine());
    RunProgram(command);
}

}  // namespace ostrake
