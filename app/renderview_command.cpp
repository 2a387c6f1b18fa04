#include "renderview_command.h"

#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "document/progress_state.h"
#include "exit_status.h"
#include "frame_time.h"
#include "interruption.h"
#include "message_printer.h"
#include "output_path.h"
#include "plugins/plugin_host.h"
#include "png_image.h"
#include "referenced_files.h"
#include "render_view/render_view.h"
#include "scene_files/file_writing.h"
#include "scene_input.h"
#include "scene_session.h"
#include "terminal_progress.h"
#include "terminal_text.h"
#include "written_files.h"

namespace ostrake::cli {
namespace {

constexpr const char* kRendererItem = "Velorin Renderer";
constexpr const char* kDefaultFrameName = "renderview.png";
constexpr auto kInterruptLook = std::chrono::milliseconds(20);

int Fail(const std::string& message, int status = kExitLoggedError) {
    PrintCommandMessage(message);
    return status;
}

XSI::host::RenderRequest RequestOf(const CommandLine& commandLine) {
    XSI::host::RenderRequest request;
    request.width = commandLine.width;
    request.height = commandLine.height;
    if (commandLine.crop) {
        const Crop& crop = *commandLine.crop;
        request.crop = XSI::host::CropWindow{crop.left, crop.bottom, crop.width, crop.height};
    }
    for (size_t channel = 0; channel < 4; ++channel) request.color[channel] = commandLine.color[channel];
    return request;
}

// The progress line of the render: the tiles of the image coming in, of the tiles the crop
// window takes. The renderer's partial images come one after the other, each in every tile.
class TileProgress {
public:
    TileProgress(TerminalProgress& terminal, const XSI::host::RenderRequest& request) : terminal_(terminal) {
        const XSI::host::CropWindow crop =
            request.crop.value_or(XSI::host::CropWindow{0, 0, request.width, request.height});
        tilesPerImage_ = static_cast<int>(TilesOf(crop.width, crop.height));
        state_.caption = "Rendering";
        state_.maximum = tilesPerImage_;
        state_.visible = true;
    }
    ~TileProgress() {
        state_.visible = false;
        terminal_.Update(state_);
    }
    void Tile() {
        const int image = tiles_ / tilesPerImage_ + 1;
        state_.value = tiles_ % tilesPerImage_ + 1;
        ++tiles_;
        if (image > 1) state_.caption = "Rendering, image " + std::to_string(image);
        terminal_.Update(state_);
    }

private:
    TerminalProgress& terminal_;
    XSI::host::ProgressState state_;
    int tilesPerImage_ = 1;
    int tiles_ = 0;
};

// A folder of the command's own for the files that the scene names and must be written (a
// model's images), removed at the end: nothing goes beside the user's scene files.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code fault;
        std::string pattern = (std::filesystem::temp_directory_path(fault) / "ostrake-renderview-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        else error_ = pattern + ": " + std::strerror(errno);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

// Renders the frame through the item, on this thread, while SIGINT or SIGTERM aborts it.
XSI::host::RenderResult RenderWithProgress(XSI::host::RenderView& view, const CommandLine& commandLine,
                                           TerminalProgress& terminal) {
    XSI::host::RenderRequest request = RequestOf(commandLine);
    TileProgress progress(terminal, request);
    request.onFragment = [&progress](const XSI::host::FragmentRecord&, const XSI::host::RenderedFrame&) {
        progress.Tile();
    };
    // The item's abort may come from any thread; a signal handler may only set a flag. The
    // abort is asked again at every look, since a render clears an abort that came before it.
    std::jthread watcher([&view](std::stop_token stop) {
        while (!stop.stop_requested()) {
            if (Interrupted()) view.Abort();
            std::this_thread::sleep_for(kInterruptLook);
        }
    });
    return view.Render(request);
}

int WriteFrame(SceneSession& session, const XSI::host::RenderedFrame& frame, const std::string& output) {
    std::string png, error;
    if (!EncodePng(frame, png, error)) return Fail(output + ": " + error);
    if (!MakeFoldersFor(output, error) || !XSI::host::WriteWholeFile(output, png, error)) return Fail(error);
    session.Messages().Summary("Wrote " + output + ": " + std::to_string(frame.width) + " x " +
                               std::to_string(frame.height) + " pixels, " +
                               Counted(frame.fragments.size(), "tile", "tiles") + ", " + SizeText(png.size()) +
                               " in " + SecondsText(session.Elapsed()));
    return session.Status();
}

}  // namespace

int RunRenderView(const CommandLine& commandLine) {
    std::string output, error;
    if (!ResolveOutputPath("-o " + commandLine.outputPath, commandLine.outputPath, kDefaultFrameName, std::nullopt,
                           output, error)) {
        return Fail(error, kExitUsage);
    }
    SceneSession session(commandLine);
    if (std::optional<int> failed = session.Open(BundledSampleScene())) return *failed;
    // The renderer reads the files the scene names from anywhere: full paths.
    const ScratchFolder scratch;
    if (scratch.Path().empty()) return Fail("cannot make a temporary folder " + scratch.Error());
    std::vector<std::string> placed;  // in the scratch folder, which goes with them
    if (!PlaceReferencedFiles(scratch.Path() + "/renderview.xml", PathMode::Absolute, session.Scene().embeddedImages,
                              placed, error)) {
        return Fail(error);
    }

    XSI::host::RenderView view(kRendererItem, XSI::host::FindLoadedSymbol);
    if (!view.Initialize(error)) return Fail("the renderer item \"" + std::string(kRendererItem) + "\": " + error);
    if (Interrupted()) return session.Status();
    const XSI::host::RenderResult result = RenderWithProgress(view, commandLine, session.Progress());
    if (Interrupted()) return session.Status();
    if (!result.status.Succeeded() || !result.frame.started) {
        Fail("the renderer item \"" + std::string(kRendererItem) + "\" did not render the frame; nothing was written");
        return kExitLoggedError;
    }
    return WriteFrame(session, result.frame, output);
}

}  // namespace ostrake::cli
