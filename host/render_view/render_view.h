#pragma once
#include "../standin.h"
#include <functional>
#include <optional>
#include <string>

#include "document/render_state.h"
#include "plugins/plugin_host.h"
#include "xsi_ref.h"
#include "xsi_status.h"
#include "xsi_time.h"

// The host's render view, driving one renderer item through its callbacks as the host does:
// initialisation, a render per request into a frame, abort, clean-up and termination.
namespace XSI::host {

struct CropWindow {
    unsigned int left = 0;
    unsigned int bottom = 0;
    unsigned int width = 0;
    unsigned int height = 0;
};

struct RenderRequest {
    unsigned int width = 640;
    unsigned int height = 480;
    // The part of the frame to render; the whole frame without one.
    std::optional<CropWindow> crop;
    // The renderer property's "Color_R", "Color_G", "Color_B" and "Color_A".
    double color[4] = {0.5, 0.5, 0.5, 1.0};
    // The frame to render; the current-time marker stands for the active scene's current frame.
    double time = kCurrentTimeMarker;
    // The host refuses the scene-data lock.
    bool refuseSceneLock = false;
    // Called when the renderer asks for the scene-data lock, and after each fragment is copied
    // into the frame (with the frame as the view shows it then); both on the rendering thread.
    std::function<void()> onSceneLock;
    std::function<void(const FragmentRecord&, const RenderedFrame&)> onFragment;
};

struct RenderResult {
    CStatus status;
    // What the render view shows: the frame the renderer started (if any) and its fragments.
    RenderedFrame frame;
    // The renderer returned with the scene data still locked (the view releases it).
    bool sceneLockHeld = false;
};

class RenderView {
public:
    // The item's callbacks are found through `resolve` by the host's naming rule: the item's
    // name without blanks, "_" and the callback ("VelorinRenderer_Process").
    RenderView(std::string item, SymbolResolver resolve);
    // Terminates the item if it was initialised.
    ~RenderView();
    RenderView(const RenderView&) = delete;
    RenderView& operator=(const RenderView&) = delete;

    // Runs the item's initialisation; false with the reason when the item lacks a callback
    // or its initialisation fails.
    bool Initialize(std::string& error);
    const RendererDeclaration& Declared() const;
    // Runs the item's process callback for one frame, on the calling thread.
    RenderResult Render(const RenderRequest& request);
    // Asks the render in progress to stop. Safe from any thread: the context it hands over is
    // made in advance, and the item must not read it there.
    CStatus Abort() const;
    CStatus Cleanup();

private:
    using ItemEntry = CStatus (*)(CRef&);

    ItemEntry Entry(const std::string& callback) const;
    // A context for one callback, about the renderer.
    ObjectId NewContext(const std::string& callback);
    CStatus RunAndDiscard(ItemEntry entry, ObjectId context);
    void MakeRendererProperty();

    std::string item_;
    SymbolResolver resolve_;
    ItemEntry init_ = nullptr, term_ = nullptr, cleanup_ = nullptr, abort_ = nullptr, process_ = nullptr;
    ObjectId renderer_ = kNoObject;
    CRef abortContext_;
    bool initialized_ = false;
};

}  // namespace XSI::host
