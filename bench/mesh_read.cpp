// Benchmark of the mesh files that host scene files name: the benchmark mesh of about two
// million triangles (node normals and UVs) is exported as the OBJ and the PLY side file, and each
// file is then read back into a host mesh by the reader of mesh files (the model importer's),
// three rounds per format. Prints, per format and round: seconds, MB/s (10^6 bytes of file per
// second) and the read's peak memory above what the process held before it.
//
//   mesh_read [--grid N] [--folder DIR]
//
// --grid N: N x N quads (default 1000). --folder: where the files go (default a new folder
// under /tmp, removed at the end).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "builder/scene_builder.h"
#include "geometry/mesh_export.h"
#include "plugin/state/run_state.h"
#include "scene_files/mesh_file_reader.h"
#include "settings/record/export_settings.h"

namespace {

namespace fs = std::filesystem;

void ReadRounds(const fs::path& file) {
    const size_t bytes = fs::file_size(file);
    double best = 0;
    for (int round = 1; round <= 3; ++round) {
        XSI::host::MeshData mesh;
        std::string error;
        bool ok = false;
        const ostrake::bench::Measured measured = ostrake::bench::Measure([&] { ok = XSI::host::ReadMeshFile(file.string(), mesh, error); });
        const double seconds = measured.seconds;
        if (!ok) {
            std::printf("%s: cannot read: %s\n", file.extension().c_str(), error.c_str());
            return;
        }
        std::printf("%s round %d: %.3f s, %.1f MB/s, %zu vertices, %zu polygons, read peak above its start %.1f MiB\n",
                    file.extension().c_str(), round, seconds, static_cast<double>(bytes) / seconds / 1e6,
                    mesh.positions.size(), mesh.polygonSizes.size(), ostrake::bench::MiB(measured.peakAbove));
        if (round == 1 || seconds < best) best = seconds;
    }
    std::printf("result %s best=%.6f bytes=%zu\n", file.extension().c_str() + 1, best, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    int grid = 1000;
    std::string folderArgument;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--grid") grid = std::atoi(argv[i + 1]);
        else if (option == "--folder") folderArgument = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: mesh_read [--grid N] [--folder DIR]\n");
            return 2;
        }
    }
    const bool ownFolder = folderArgument.empty();
    const fs::path folder = ownFolder ? fs::temp_directory_path() / ("ostrake-read-" + std::to_string(getpid())) : fs::path(folderArgument);
    fs::create_directories(folder);

    {
        XSI::host::SceneBuilder scene;
        const XSI::host::ObjectId object = scene.AddObject(scene.Root(), "grid", "polymsh");
        scene.SetMesh(object, ostrake::bench::BuildGrid(grid));
        scene.Activate();
        ostrake::Settings().smooth_mesh = true;
        ostrake::State().sceneFilePath = (folder / "bench.xml").string();
        for (bool ply : {false, true}) {
            ostrake::Settings().bplymesh = ply;
            ostrake::bench::ExportMeshAlone(XSI::X3DObject(scene.Ref(object)));
        }
    }
    std::printf("mesh: %d triangles with node normals and UVs, written in triangle form\n", 2 * grid * grid);
    for (const char* extension : {".obj", ".ply"}) {
        ReadRounds(folder / (std::string("bench_grid") + extension));
    }
    if (ownFolder) fs::remove_all(folder);
    return 0;
}
