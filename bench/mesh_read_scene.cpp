// Benchmark of the host scene-file loader on meshes written inline: a scene of N meshes (each a
// sheet of 100 x 50 quads, positions and polygons in the file) is written by the scene writer,
// then loaded three times. Prints, per round: seconds, MB/s (10^6 bytes of file per second) and
// the load's peak memory above what the process held before it, also as a multiple of the
// file's size.
//
//   mesh_read_scene [--meshes N] [--folder DIR] [--keep]
//
// --meshes N: how many meshes (default 200, about 100 MB of JSON). --folder: where the scene
// file goes (default a new folder under /tmp, removed at the end unless --keep). The file can
// then be exported by `ostrake export` to measure a whole command.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "builder/scene_builder.h"
#include "scene_files/scene_loader.h"

namespace {

namespace fs = std::filesystem;

void LoadRounds(const fs::path& file) {
    const size_t bytes = fs::file_size(file);
    double best = 0;
    for (int round = 1; round <= 3; ++round) {
        XSI::host::SceneLoadResult result;
        const ostrake::bench::Measured measured =
            ostrake::bench::Measure([&] { result = XSI::host::LoadSceneFile(file.string()); });
        if (!result.ok) {
            std::printf("cannot load: %s\n", result.error.c_str());
            return;
        }
        std::printf("round %d: %.3f s, %.1f MB/s, load peak above its start %.1f MiB (%.2f times the file)\n", round,
                    measured.seconds, static_cast<double>(bytes) / measured.seconds / 1e6,
                    ostrake::bench::MiB(measured.peakAbove), static_cast<double>(measured.peakAbove) / static_cast<double>(bytes));
        if (round == 1 || measured.seconds < best) best = measured.seconds;
        XSI::host::SceneBuilder().Activate();
    }
    std::printf("result scene best=%.6f bytes=%zu\n", best, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    int meshes = 200;
    bool keep = false;
    std::string folderArgument;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--keep") keep = true;
        else if (option == "--meshes" && i + 1 < argc) meshes = std::atoi(argv[++i]);
        else if (option == "--folder" && i + 1 < argc) folderArgument = argv[++i];
        else {
            std::fprintf(stderr, "usage: mesh_read_scene [--meshes N] [--folder DIR] [--keep]\n");
            return 2;
        }
    }
    const bool ownFolder = folderArgument.empty();
    const fs::path folder =
        ownFolder ? fs::temp_directory_path() / ("ostrake-scene-" + std::to_string(getpid())) : fs::path(folderArgument);
    fs::create_directories(folder);
    const fs::path file = folder / "meshes.scene.json";
    if (!ostrake::bench::WriteInlineMeshesScene(meshes, file)) return 1;
    std::printf("scene: %d meshes of 5000 quads, positions and polygons inline, %s\n", meshes, file.c_str());
    LoadRounds(file);
    if (ownFolder && !keep) fs::remove_all(folder);
    return 0;
}
