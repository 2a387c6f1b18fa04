#include "renderview_command.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "document/progress_state.h"
#include "exit_status.h"
#include "interruption.h"
#include "message_printer.h"
#include "output_path.h"
#include "plugin_library.h"
#include "plugins/plugin_host.h"
#include "png_image.h"
#include "render_view/render_view.h"
#include "scene_files/file_writing.h"
#include "terminal_progress.h"
#include "written_files.h"

namespace ostrake::cli {
namespace {

constexpr const char* kRendererItem = "Velorin Renderer";
constexpr const char* kDefaultFrameName = "renderview.png";
constexpr auto kInterruptLook = std::chrono::milliseconds(20);
// The renderer item's tiles, for the progress line.
constexpr unsigned int kTileSide = 32;

int Fail(const std::string& message, int status = kExitLoggedError) {
    std::fprintf(stderr, "ostrake: %s\n", message.c_str());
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

// The progress line of the render: tiles sent of the tiles the crop window takes.
class TileProgress {
public:
    TileProgress(TerminalProgress& terminal, const XSI::host::RenderRequest& request) : terminal_(terminal) {
        const XSI::host::CropWindow crop =
            request.crop.value_or(XSI::host::CropWindow{0, 0, request.width, request.height});
        state_.caption = "Rendering";
        state_.maximum = static_cast<int>((crop.width / kTileSide + 1) * (crop.height / kTileSide + 1));
        state_.visible = true;
    }
    ~TileProgress() {
        state_.visible = false;
        terminal_.Update(state_);
    }
    void Tile() {
        ++state_.value;
        terminal_.Update(state_);
    }

private:
    TerminalProgress& terminal_;
    XSI::host::ProgressState state_;
};

}  // namespace

int RunRenderView(const CommandLine& commandLine) {
    std::string output, error;
    if (!ResolveOutputPath("-o " + commandLine.outputPath, commandLine.outputPath, kDefaultFrameName, std::nullopt,
                           output, error)) {
        return Fail(error, kExitUsage);
    }
    const auto start = std::chrono::steady_clock::now();
    TerminalProgress terminal;
    MessagePrinter messages(commandLine.verbosity, &terminal);
    const LoadedPlugin plugin(commandLine.pluginPath);
    if (!plugin.Loaded()) return kExitUsage;

    XSI::host::RenderView view(kRendererItem, XSI::host::FindLoadedSymbol);
    if (!view.Initialize(error)) return Fail("the renderer item \"" + std::string(kRendererItem) + "\": " + error);

    if (Interrupted()) return ReportInterrupted(commandLine.verbosity);
    XSI::host::RenderRequest request = RequestOf(commandLine);
    XSI::host::RenderResult result;
    {
        TileProgress progress(terminal, request);
        request.onFragment = [&progress](const XSI::host::FragmentRecord&) { progress.Tile(); };
        // The item's abort may come from any thread; a signal handler may only set a flag. The
        // abort is asked again at every look, since a render clears an abort that came before it.
        std::jthread watcher([&view](std::stop_token stop) {
            while (!stop.stop_requested()) {
                if (Interrupted()) view.Abort();
                std::this_thread::sleep_for(kInterruptLook);
            }
        });
        result = view.Render(request);
    }
    if (Interrupted()) return ReportInterrupted(commandLine.verbosity);
    if (!result.status.Succeeded() || !result.frame.started) {
        return Fail("the renderer item \"" + std::string(kRendererItem) + "\" did not render the frame; nothing was written");
    }

    std::string png;
    if (!EncodePng(result.frame, png, error)) return Fail(output + ": " + error);
    if (!MakeFoldersFor(output, error) || !XSI::host::WriteWholeFile(output, png, error)) return Fail(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    messages.Summary("Wrote " + output + ": " + std::to_string(result.frame.width) + " x " +
                     std::to_string(result.frame.height) + " pixels, " +
                     Counted(result.frame.fragments.size(), "tile", "tiles") + ", " + SizeText(png.size()) + " in " +
                     SecondsText(seconds));
    return messages.SawError() ? kExitLoggedError : kExitSuccess;
}

}  // namespace ostrake::cli
