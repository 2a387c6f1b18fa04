// Fuzzes the model importer: the first byte of an input picks the format (by the file's
// extension: glTF, Collada, ASCII FBX, OBJ, PLY or STL), the rest is the file. Each input is read
// by assimp in a child process first: a file on which assimp itself crashes or runs without end
// is the import's child process's to end in the command (model_import_apart.h), and is left out
// here. On every other one the whole import runs in this process, our checks of the
// file, our mapping of its nodes, meshes, materials, cameras, lights and animation, and the
// scene's way back through host scene file text and a parcel; nothing crashes, leaks or reads
// out of bounds, and what the writer writes the loader loads.
#include <sanitizer/common_interface_defs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "document/message_log.h"
#include "fuzz_host.h"
#include "importers/assimp_reading.h"
#include "importers/import_parcel.h"
#include "importers/model_checks.h"
#include "importers/model_import.h"
#include "scene_files/scene_loader.h"
#include "scene_files/scene_writer.h"

namespace {

const char* Extension(uint8_t selector) {
    switch (selector) {
        case 'g': return ".gltf";
        case 'd': return ".dae";
        case 'f': return ".fbx";
        case 'o': return ".obj";
        case 'p': return ".ply";
        case 's': return ".stl";
        default: break;
    }
    static const char* const kAll[] = {".gltf", ".dae", ".fbx", ".obj", ".ply", ".stl"};
    return kAll[selector % 6];
}

// Whether assimp reads the file (or refuses it) and comes back, in a child process bounded to
// ten seconds.
bool AssimpComesBack(const std::string& path) {
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        // The child's crash is assimp's: it ends the child, and no finding is written for it.
        __sanitizer_set_death_callback(nullptr);
        for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGALRM}) std::signal(signal, SIG_DFL);
        alarm(10);
        XSI::host::import::AssimpFile file;
        std::string error;
        XSI::host::import::ReadWithAssimp(path, file, error);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The imported scene as the command takes it back from the import's child: its text loads.
void TakeBack(const std::string& path, const XSI::host::ModelImportResult& result) {
    XSI::host::import::ImportParcel parcel;
    std::string error;
    if (!XSI::host::SceneFileText(parcel.sceneText, error)) return;  // refused as a whole, with its message
    parcel.ok = true;
    parcel.embeddedImages = result.embeddedImages;
    XSI::host::import::ImportParcel back;
    if (!XSI::host::import::UnpackParcel(XSI::host::import::PackParcel(parcel), back)) std::abort();
    if (!XSI::host::LoadSceneText(std::move(back.sceneText), path, std::string()).ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string path = (ostrake::fuzzing::ScratchFolder() / (std::string("model") + Extension(data[0]))).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data) + 1,
                                                                  static_cast<std::streamsize>(size - 1));
    // Our own check of the text runs here, where a fault of it is a finding, before assimp's
    // reading in the child (which makes it again).
    (void)XSI::host::import::NodeLoopOf(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!AssimpComesBack(path)) return 0;
    XSI::host::ClearLog();
    const XSI::host::ModelImportResult result = XSI::host::ImportModel(path);
    if (result.ok) TakeBack(path, result);
    else if (result.error.rfind(path + ": ", 0) != 0) std::abort();  // a failure names the file
    return 0;
}
