/*
 * Declares a renderer to the host and produces a frame when asked. Initialisation registers the
 * process type, the property and the image formats. Each frame then goes one of two ways: a
 * ConsoleRender exports the scene and renders it, or, when no executable is found, the crop window
 * is filled with one flat colour. The abort callback shares a single RenderAbort with the frame in
 * progress, which checks it between stages and waits on it between tiles. The scene data stays
 * locked only while the request is read and the scene exported.
 */
#include "render/renderer_item.h"

#include <chrono>
#include <initializer_list>
#include <string>

#include "plugin/state/messages.h"
#include "render/console_render.h"
#include "render/frame_request.h"
#include "render/image_fragment.h"
#include "render/render_abort.h"
#include "render/run_program.h"
#include "settings/record/export_settings.h"
#include "xsi_arrays.h"
#include "xsi_renderer.h"
#include "xsi_renderercontext.h"

namespace ostrake {
namespace {

constexpr std::chrono::milliseconds kWaitBetweenTiles{40};

struct OutputImageSubType {
    XSI::siRenderChannelType channelType;
    const char* name;
    XSI::siImageBitDepth bitDepth;
};

struct OutputImageFormat {
    const char* name;
    const char* extensions;
    std::initializer_list<OutputImageSubType> subTypes;
};

// The arrays behind the subTypes lists live as long as this table because it is initialised in
// place; a list assigned to an entry later would be left pointing at a dead temporary.
const OutputImageFormat kOutputImageFormats[] = {
    {"Softimage PIC", "pic", {{XSI::siRenderChannelColorType, "RGBA", XSI::siImageBitDepthInteger8}}},
    {"Foo Format",
     "foo",
     {{XSI::siRenderChannelColorType, "RGBA", XSI::siImageBitDepthInteger8},
      {XSI::siRenderChannelColorType, "RGBA", XSI::siImageBitDepthInteger16},
      {XSI::siRenderChannelColorType, "RGB", XSI::siImageBitDepthInteger8},
      {XSI::siRenderChannelGrayscaleType, "Gray", XSI::siImageBitDepthInteger16}}},
};

// The console renderer in the folder that binPath names.
std::string ConsoleRendererPath() { return Settings().binPath.Str() + "/" + std::string(kConsoleRenderer); }

// Without a renderer: the crop window filled with the property's colour, tile by tile, with a
// wait between tiles that an abort ends.
XSI::CStatus FillWithColour(XSI::RendererContext& context, const FrameRequest& request) {
    // The frame has the full requested size, though only tiles of the crop window are sent into
    // it.
    context.NewFrame(request.width, request.height);
    for (const PixelRect& tile : CropTiles(request.crop)) {
        context.NewFragment(MyFragment(tile.left, tile.bottom, tile.width, tile.height, request.red, request.green,
                                       request.blue, request.alpha));
        // Pause and abort check in one: a request ends the wait at once instead of after the full
        // 40 ms. The last tile is followed by a wait too, so 25 tiles take at least about a
        // second.
        if (ItemAbort().WaitFor(kWaitBetweenTiles)) return XSI::CStatus::Abort;
    }
    return XSI::CStatus::OK;
}

}  // namespace

RenderAbort& ItemAbort() {
    // Built on the first call, which the language makes safe between threads, so the abort
    // callback and the render get the same object.
    static RenderAbort abort;
    return abort;
}

XSI::CStatus InitRendererItem(XSI::CRef& context) {
    XSI::Renderer renderer(XSI::Context(context).GetSource());
    XSI::CLongArray processTypes;
    processTypes.Add(XSI::siRenderProcessRender);
    renderer.PutProcessTypes(processTypes);
    renderer.AddProperty(XSI::siRenderPropertyOptions, "Velorin Renderer.Velorin Renderer");
    // A subtype is added without naming its format, so it has to follow directly after the format
    // it belongs to.
    for (const OutputImageFormat& format : kOutputImageFormats) {
        renderer.AddOutputImageFormat(format.name, format.extensions);
        for (const OutputImageSubType& subType : format.subTypes) {
            renderer.AddOutputImageFormatSubType(subType.channelType, subType.name, subType.bitDepth);
        }
    }
    ItemAbort().Clear();
    return XSI::CStatus::OK;
}

XSI::CStatus TermRendererItem(XSI::CRef& /*context*/) {
    ItemAbort().Clear();
    return XSI::CStatus::OK;
}

XSI::CStatus CleanupRendererItem(XSI::CRef& /*context*/) { return XSI::CStatus::OK; }

XSI::CStatus AbortRendererItem(XSI::CRef& /*context*/) {
    ItemAbort().Request();
    return XSI::CStatus::OK;
}

XSI::CStatus ProcessRendererItem(XSI::CRef& reference) {
    RenderAbort& abort = ItemAbort();
    // Drops a request left from an earlier render, which would otherwise stop this one at its
    // first check.
    abort.Clear();
    XSI::RendererContext context(reference);
    XSI::Renderer renderer(context.GetSource());
    // Nothing is locked yet when this returns; the returns further down come after an unlock.
    if (renderer.LockSceneData() != XSI::CStatus::OK) return XSI::CStatus::Abort;
    const FrameRequest request = ReadFrameRequest(context);
    const std::string executable = ConsoleRendererPath();

    if (!ExecutableExists(executable)) {
        renderer.UnlockSceneData();
        Log("No renderer at " + executable + ": the frame is filled with the renderer property's colour",
            XSI::siWarningMsg);
        if (abort.Requested()) return XSI::CStatus::Abort;
        return FillWithColour(context, request);
    }

    // The scene is read, and exported, only while the host holds it still.
    ConsoleRender render(executable, request);
    const XSI::CStatus exported = render.ExportScene();
    // Unlocked before the result is looked at, so that a failed export releases the scene as well.
    renderer.UnlockSceneData();
    if (exported != XSI::CStatus::OK) return exported;
    // Catches an abort that came during the export, before the render is begun.
    if (abort.Requested()) return XSI::CStatus::Abort;
    return render.Render(context, abort);
}

}  // namespace ostrake
