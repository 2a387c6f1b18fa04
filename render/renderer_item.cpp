#include "render/renderer_item.h"

#include <chrono>
#include <initializer_list>
#include <mutex>

#include "render/auto_reset_event.h"
#include "render/image_fragment.h"
#include "xsi_arrays.h"
#include "xsi_renderer.h"
#include "xsi_renderercontext.h"

namespace ostrake {
namespace {

constexpr uint32_t kTileSize = 32;
constexpr std::chrono::milliseconds kWaitBetweenTiles{40};

// Shared by the callbacks. `abortRequested` is read and written only under `rendererLock`,
// which is held for nothing else. The standard lock and event need no creation or release:
// initialisation and termination clear the abort state.
struct RendererItemState {
    std::mutex rendererLock;
    bool abortRequested = false;
    AutoResetEvent abortEvent;
};

RendererItemState& Item() {
    static RendererItemState state;
    return state;
}

bool AbortRequested() {
    RendererItemState& item = Item();
    std::lock_guard lock(item.rendererLock);
    return item.abortRequested;
}

void ClearAbort() {
    RendererItemState& item = Item();
    std::lock_guard lock(item.rendererLock);
    item.abortRequested = false;
    item.abortEvent.Reset();
}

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

const OutputImageFormat kOutputImageFormats[] = {
    {"Softimage PIC", "pic", {{XSI::siRenderChannelColorType, "RGBA", XSI::siImageBitDepthInteger8}}},
    {"Foo Format",
     "foo",
     {{XSI::siRenderChannelColorType, "RGBA", XSI::siImageBitDepthInteger8},
      {XSI::siRenderChannelColorType, "RGBA", XSI::siImageBitDepthInteger16},
      {XSI::siRenderChannelColorType, "RGB", XSI::siImageBitDepthInteger8},
      {XSI::siRenderChannelGrayscaleType, "Gray", XSI::siImageBitDepthInteger16}}},
};

// What one render reads from the host while it holds the scene-data lock.
struct FrameRequest {
    uint32_t width, height;
    uint32_t cropLeft, cropBottom, cropWidth, cropHeight;
    double red, green, blue, alpha;
};

FrameRequest ReadRequest(const XSI::RendererContext& context) {
    auto attribute = [&](const char* name) { return static_cast<unsigned int>(context.GetAttribute(name)); };
    const double time = context.GetTime();
    const XSI::Property property = context.GetRendererProperty(time);
    auto channel = [&](const char* name) { return static_cast<double>(property.GetParameterValue(name, time)); };
    return {attribute("ImageWidth"), attribute("ImageHeight"), attribute("CropLeft"), attribute("CropBottom"),
            attribute("CropWidth"),  attribute("CropHeight"),  channel("Color_R"),    channel("Color_G"),
            channel("Color_B"),      channel("Color_A")};
}

// The extent of tile `index` along a crop edge of `length` pixels: whole tiles, the last one
// cut at the edge (zero when the length is a multiple of the tile size).
uint32_t TileExtent(uint32_t index, uint32_t length) {
    return uint64_t(kTileSize) * (index + 1) > length ? length - kTileSize * index : kTileSize;
}

}  // namespace

XSI::CStatus InitRendererItem(XSI::CRef& context) {
    XSI::Renderer renderer(XSI::Context(context).GetSource());
    XSI::CLongArray processTypes;
    processTypes.Add(XSI::siRenderProcessRender);
    renderer.PutProcessTypes(processTypes);
    renderer.AddProperty(XSI::siRenderPropertyOptions, "Velorin Renderer.Velorin Renderer");
    for (const OutputImageFormat& format : kOutputImageFormats) {
        renderer.AddOutputImageFormat(format.name, format.extensions);
        for (const OutputImageSubType& subType : format.subTypes) {
            renderer.AddOutputImageFormatSubType(subType.channelType, subType.name, subType.bitDepth);
        }
    }
    ClearAbort();
    return XSI::CStatus::OK;
}

XSI::CStatus TermRendererItem(XSI::CRef& /*context*/) {
    ClearAbort();
    return XSI::CStatus::OK;
}

XSI::CStatus CleanupRendererItem(XSI::CRef& /*context*/) { return XSI::CStatus::OK; }

XSI::CStatus AbortRendererItem(XSI::CRef& /*context*/) {
    RendererItemState& item = Item();
    std::lock_guard lock(item.rendererLock);
    item.abortRequested = true;
    item.abortEvent.Signal();
    return XSI::CStatus::OK;
}

XSI::CStatus ProcessRendererItem(XSI::CRef& reference) {
    ClearAbort();
    XSI::RendererContext context(reference);
    XSI::Renderer renderer(context.GetSource());
    if (renderer.LockSceneData() != XSI::CStatus::OK) return XSI::CStatus::Abort;
    const FrameRequest request = ReadRequest(context);
    renderer.UnlockSceneData();
    if (AbortRequested()) return XSI::CStatus::Abort;

    context.NewFrame(request.width, request.height);
    for (uint32_t ty = 0; ty <= request.cropHeight / kTileSize; ++ty) {
        for (uint32_t tx = 0; tx <= request.cropWidth / kTileSize; ++tx) {
            const MyFragment tile(request.cropLeft + kTileSize * tx, request.cropBottom + kTileSize * ty,
                                  TileExtent(tx, request.cropWidth), TileExtent(ty, request.cropHeight), request.red,
                                  request.green, request.blue, request.alpha);
            context.NewFragment(tile);
            if (Item().abortEvent.WaitFor(kWaitBetweenTiles)) return XSI::CStatus::Abort;
        }
    }
    return XSI::CStatus::OK;
}

}  // namespace ostrake
