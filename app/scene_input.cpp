/*
 * Turns the command's SCENE into the active scene, choosing the route by the path: "-" is gathered
 * whole in memory and loaded as scene text, a .json path goes to the scene loader, and anything
 * else to the model importer. Each route ends in an optional exit status: empty means the scene is
 * loaded, a value means that the run must end with it. The model route alone fills the caller's
 * LoadedScene.
 */
#include "scene_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "exit_status.h"
#include "importers/import_messages.h"
#include "importers/model_import_apart.h"
#include "importers/scene_defaults.h"
#include "interruption.h"
#include "scene_files/scene_loader.h"
#include "terminal_text.h"

#ifndef OSTRAKE_SOURCE_DIR
// Without a folder from the build, the sample is looked up as "./scenes/sample.scene.json", so it
// is found only from the right working folder.
#define OSTRAKE_SOURCE_DIR "."
#endif

namespace ostrake::cli {
namespace {

constexpr const char* kStandardInputName = "standard input";
// More than a host scene on standard input should hold: its meshes belong in mesh files.
constexpr size_t kLargestStandardInput = size_t(1) << 30;
// Bounds how long a signal that lands between the interruption check and the next poll goes
// unnoticed.
constexpr int kInterruptLookMilliseconds = 100;

// Prints and hands back the status together, so that a caller can refuse in one return statement.
std::optional<int> Refuse(const std::string& message) {
    PrintCommandMessage(message);
    return kExitUsage;
}

// All of standard input. Waits in short looks, so that Ctrl-C ends a wait on a terminal.
std::optional<int> ReadStandardInput(Verbosity verbosity, std::string& text) {
    char buffer[1 << 16];
    for (;;) {
        struct pollfd input = {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, kInterruptLookMilliseconds);
        // Asked before the result of poll is judged: a signal makes poll fail with EINTR, which
        // must not pass for a read error.
        if (Interrupted()) return ReportInterrupted(verbosity);
        if (ready < 0 && errno != EINTR) return Refuse(std::string(kStandardInputName) + ": cannot read: " + std::strerror(errno));
        // A look that timed out (0), or one broken by a signal that does not end the command (-1
        // with EINTR), just starts the next look.
        if (ready <= 0) continue;
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input is success even when nothing came; judging an empty text is left to the
        // loader.
        if (got == 0) return std::nullopt;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Refuse(std::string(kStandardInputName) + ": cannot read: " + std::strerror(errno));
        }
        // Checked before the append, so the text never grows past the limit; exactly 1073741824
        // bytes still pass.
        if (text.size() + static_cast<size_t>(got) > kLargestStandardInput) {
            return Refuse(std::string(kStandardInputName) + ": more than 1 GiB; give so large a scene as a file");
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

// A host scene file keeps its own cameras and lights; --frame adds the framing camera.
XSI::host::SceneFinish FramingFor(const CommandLine& commandLine, const std::string& source) {
    if (!commandLine.frame) return {};
    // The source name is captured by copy, because the callback outlives this call and the
    // caller's string may not.
    return [source](XSI::host::SceneBuilder& builder) {
        if (!XSI::host::import::AddFramingCamera(builder)) {
            XSI::host::import::Warn(source, "nothing to frame: the scene has no polygon");
        }
    };
}

std::optional<int> LoadStandardInput(const CommandLine& commandLine) {
    std::string json;
    if (std::optional<int> failed = ReadStandardInput(commandLine.verbosity, json)) return failed;
    std::error_code ignored;
    const XSI::host::SceneLoadResult scene =
        XSI::host::LoadSceneText(std::move(json), kStandardInputName, std::filesystem::current_path(ignored).string(),
                                 FramingFor(commandLine, kStandardInputName));
    if (scene.ok) return std::nullopt;
    // Asked before the refusal, so that an interrupted load ends with the interruption's status
    // and not as an unreadable scene.
    if (scene.cancelled) return ReportInterrupted(commandLine.verbosity);
    return Refuse(scene.error);
}

}  // namespace

const char* BundledSampleScene() { return OSTRAKE_SOURCE_DIR "/scenes/sample.scene.json"; }

bool IsHostSceneFile(const std::string& path) {
    // No model format that the importer reads is JSON under this extension (glTF's is ".gltf").
    constexpr std::string_view kExtension = ".json";
    if (path.size() < kExtension.size()) return false;
    // Compares the last five characters only, lowering the path's side: "House.Scene.JSON" ends in
    // ".JSON" and matches. The cast is needed because tolower is undefined for negative char
    // values.
    return std::equal(kExtension.begin(), kExtension.end(), path.end() - static_cast<std::ptrdiff_t>(kExtension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::optional<int> LoadSceneOrModel(const CommandLine& commandLine, const std::string& fallback, LoadedScene& loaded) {
    const std::string path = commandLine.scenePath.value_or(fallback);
    if (path == kStandardInput) return LoadStandardInput(commandLine);
    std::error_code ignored;
    // A path that cannot be looked at counts as no folder here, so the loader or the importer
    // gives the reason for a missing file.
    if (std::filesystem::is_directory(path, ignored)) return Refuse(path + ": is a folder, not a scene file or a model");

    std::string error;
    if (IsHostSceneFile(path)) {
        const XSI::host::SceneLoadResult scene = XSI::host::LoadSceneFile(path, FramingFor(commandLine, path));
        if (scene.ok) return std::nullopt;
        if (scene.cancelled) return ReportInterrupted(commandLine.verbosity);
        error = scene.error;
    } else {
        // A model's third-party reader runs apart: its crash or its runaway is the model's fault.
        XSI::host::ModelImportResult model = XSI::host::ImportModelApart(path, {commandLine.frame, commandLine.defaultLight});
        if (model.ok) {
            loaded.embeddedImages = std::move(model.embeddedImages);
            return std::nullopt;
        }
        if (model.cancelled) return ReportInterrupted(commandLine.verbosity);
        error = model.error;
    }
    return Refuse(error);
}

}  // namespace ostrake::cli
