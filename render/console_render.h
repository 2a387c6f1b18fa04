#pragma once
#include <string>

#include "render/frame_request.h"
#include "render/render_abort.h"
#include "render/temporary_folder.h"
#include "xsi_renderercontext.h"
#include "xsi_status.h"

namespace ostrake {

struct DisplayImage;

// One frame of the renderer item rendered by the console renderer: the scene exported into a
// private temporary folder, the renderer started on it, each partial image it writes shown in
// the render view as it comes, the final image last. The folder and all in it go when the
// object ends, whatever happened.
class ConsoleRender {
public:
    ConsoleRender(std::string executable, const FrameRequest& request);

    // Exports the scene at the request's time, with the frame's size, into the folder; the
    // caller holds the scene-data lock. OK; the abort status when the export was cancelled;
    // a failure when it was refused or failed (the export says why) or no folder could be made.
    XSI::CStatus ExportScene();
    // Starts the renderer on the scene exported and shows its images in a new frame until it
    // ends: OK when it finished its image. An abort ends the renderer and gives the abort
    // status; a renderer that fails (or writes no image) is an error naming it, and the view
    // keeps what it had.
    XSI::CStatus Render(XSI::RendererContext& context, RenderAbort& abort);

private:
    // Sends the crop window of an image in tiles; false when an abort came in between.
    bool Show(XSI::RendererContext& context, const DisplayImage& image, RenderAbort& abort) const;
    void LogRendererOutput() const;

    std::string executable_;
    FrameRequest request_;
    TemporaryFolder folder_;
};

}  // namespace ostrake
