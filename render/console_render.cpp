/*
 * Renders one frame by running the console renderer as a child process on an exported scene.
 * ExportScene must succeed first, since it writes the scene file that Render names on the command
 * line. Render then loops, watching for an abort, for the renderer's end and for a rewritten
 * image, and sends each image to the view in tiles through Show. Scene, image and renderer output
 * share one temporary folder, which lives as long as the object.
 */
#include "render/console_render.h"

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>

#include "export/driver/export_driver.h"
#include "plugin/state/messages.h"
#include "render/image_fragment.h"
#include "render/rendered_image.h"
#include "render/renderer_process.h"
#include "render/run_program.h"

namespace ostrake {
namespace {

constexpr const char* kFolderPrefix = "ostrake-render-";
constexpr const char* kSceneFile = "scene.xml";
constexpr const char* kImageFile = "render.exr";
constexpr const char* kOutputFile = "renderer.log";
// The renderer rewrites its image this often (seconds); the file is looked at more often.
constexpr const char* kRewriteSeconds = "1";
// Short against the one-second rewrite, so that an abort or the renderer's end is noticed quickly.
constexpr std::chrono::milliseconds kLookInterval{50};
// What of the renderer's output a failure shows.
constexpr size_t kOutputTailBytes = 4096;
constexpr size_t kOutputTailLines = 10;

// The last lines of a text.
std::string LastLines(const std::string& text, size_t count) {
    // Trailing newlines are dropped first so that they don't count as lines. For "a\nb\nc\n" and a
    // count of 2, end falls after c, the scan stops at the second newline before it, and "b\nc" is
    // returned.
    size_t start = text.size();
    while (start > 0 && text[start - 1] == '\n') --start;
    const size_t end = start;
    for (size_t lines = 0; start > 0 && lines < count; --start) {
        if (text[start - 1] == '\n' && ++lines == count) break;
    }
    return text.substr(start, end - start);
}

}  // namespace

// Making the folder can fail here without a report; ExportScene checks Made() before using it.
ConsoleRender::ConsoleRender(std::string executable, const FrameRequest& request)
    : executable_(std::move(executable)), request_(request), folder_(kFolderPrefix) {}

XSI::CStatus ConsoleRender::ExportScene() {
    if (!folder_.Made()) {
        Log("Cannot make a folder for the render: " + folder_.Error(), XSI::siErrorMsg);
        return XSI::CStatus::Fail;
    }
    const FilmSize film{static_cast<int>(request_.width), static_cast<int>(request_.height)};
    switch (ExportSceneTo(request_.time, {folder_ / kSceneFile, film})) {
        case ExportOutcome::Written: return XSI::CStatus::OK;
        // A cancelled export is told apart from a failed one, which gets Fail after the switch.
        case ExportOutcome::Cancelled: return XSI::CStatus::Abort;
        case ExportOutcome::Refused:
        case ExportOutcome::Failed: break;
    }
    return XSI::CStatus::Fail;
}

XSI::CStatus ConsoleRender::Render(XSI::RendererContext& context, RenderAbort& abort) {
    context.NewFrame(request_.width, request_.height);
    RendererCommand command{executable_, {"-o", folder_ / kImageFile, "-r", kRewriteSeconds}, folder_ / kSceneFile};
    for (std::string& option : RunSettingsOptions()) command.options.push_back(std::move(option));
    command.options.push_back("-z");
    Log(command.CommandLine());

    // The renderer ends with this call, before the folder goes with the object.
    RendererProcess renderer;
    if (!renderer.Start(command, folder_ / kOutputFile)) return XSI::CStatus::Fail;
    RenderedImageFile image(folder_ / kImageFile, request_.width, request_.height);
    std::optional<int> ended;
    for (;;) {
        // This wait is also the loop's pause: it lasts up to 50 ms but returns as soon as an abort
        // is requested.
        if (abort.WaitFor(kLookInterval)) return XSI::CStatus::Abort;
        // An image finished between the last look and the renderer's end is not read in the loop;
        // the code after it picks that up.
        if ((ended = renderer.Ended())) break;
        const std::optional<DisplayImage> partial = image.ReadIfRewritten();
        if (partial && !Show(context, *partial, abort)) return XSI::CStatus::Abort;
    }

    // The exit code has a meaning only after a normal exit, so WIFEXITED is tested first; a
    // renderer killed by a signal counts as failed.
    if (!WIFEXITED(*ended) || WEXITSTATUS(*ended) != 0) {
        Log("Renderer failed: " + executable_ + ": " + EndOfRenderer(*ended), XSI::siErrorMsg);
        LogRendererOutput();
        return XSI::CStatus::Fail;
    }
    // The image may have been finished, and shown, just before the renderer ended.
    if (image.StillAsGiven()) return XSI::CStatus::OK;
    // Reads the file whether or not it was rewritten since the last look, which also covers a
    // renderer that ended before any partial image was shown.
    const std::optional<DisplayImage> final = image.Read();
    if (!final) {
        Log("Renderer wrote no image: " + executable_ + ": " + image.Path(), XSI::siErrorMsg);
        LogRendererOutput();
        return XSI::CStatus::Fail;
    }
    return Show(context, *final, abort) ? XSI::CStatus::OK : XSI::CStatus::Abort;
}

bool ConsoleRender::Show(XSI::RendererContext& context, const DisplayImage& image, RenderAbort& abort) const {
    for (const PixelRect& tile : CropTiles(request_.crop)) {
        context.NewFragment(ImageFragment(image, tile));
        // Checked after each tile, so an abort during a large image waits for one tile at most.
        if (abort.Requested()) return false;
    }
    return true;
}

void ConsoleRender::LogRendererOutput() const {
    std::ifstream file(folder_ / kOutputFile, std::ios::binary | std::ios::ate);
    // With no output file there is nothing to add; the caller has already logged the failure
    // itself.
    if (!file) return;
    const std::streamoff size = file.tellg();
    // Reads only the tail: a 5000-byte log is read from byte 904, a shorter one from its start.
    file.seekg(size > std::streamoff(kOutputTailBytes) ? size - std::streamoff(kOutputTailBytes) : 0);
    const std::string tail{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string lines = LastLines(tail, kOutputTailLines);
    if (!lines.empty()) Log("The renderer's last output:\n" + lines, XSI::siWarningMsg);
}

}  // namespace ostrake
